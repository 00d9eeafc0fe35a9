// Byte-for-byte comparison of engine fields, shared by the engine tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "FieldComparison.h"

namespace Kelvor::Testing {

// Every field of the engine, matrices and reals by their bytes.
inline void ExpectSameFields(const TKelvorFields& a, const TKelvorFields& b)
{
    EXPECT_EQ(a.RowNr1, b.RowNr1);
    EXPECT_EQ(a.ColNr1, b.ColNr1);
    EXPECT_EQ(a.RowNr2, b.RowNr2);
    EXPECT_EQ(a.ColNr2, b.ColNr2);
    EXPECT_EQ(a.MatrixAccuracy, b.MatrixAccuracy);
    EXPECT_EQ(a.MatFunc, b.MatFunc);
    EXPECT_EQ(a.MatProc, b.MatProc);
    EXPECT_TRUE(SameMatrix(a.Matrix1, b.Matrix1));
    EXPECT_TRUE(SameMatrix(a.Matrix2, b.Matrix2));
    EXPECT_TRUE(SameVector(a.Vector, b.Vector));
    EXPECT_EQ(std::memcmp(&a.Eigen, &b.Eigen, sizeof a.Eigen), 0);
    EXPECT_EQ(a.MatError, b.MatError);
    EXPECT_EQ(a.MatPower, b.MatPower);
    EXPECT_EQ(a.MatOrder, b.MatOrder);
    EXPECT_EQ(a.Scalar.Bytes(), b.Scalar.Bytes());
    EXPECT_EQ(a.EigenValue.Bytes(), b.EigenValue.Bytes());
    EXPECT_EQ(std::memcmp(&a.Spectrum, &b.Spectrum, sizeof a.Spectrum), 0);
}

// Running the procedure raises the floating-point overflow and leaves every
// field as it was before the call.
inline void ExpectOverflowLeavesFields(TKelvor& k, TMatrixProcedure procedure)
{
    const TKelvorFields before = k;
    try {
        k.ExecProcedure(procedure);
        ADD_FAILURE() << "no error";
    } catch (const EFloatingPointError& e) {
        EXPECT_EQ(e.Kind(), EFloatingPointError::TKind::Overflow);
    }
    ExpectSameFields(k, before);
}

}  // namespace Kelvor::Testing
