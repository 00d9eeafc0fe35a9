// Construction, the property table, ownership and the entry-point frame.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "EngineFields.h"
#include "Kelvor.h"

using namespace Kelvor;
using namespace Kelvor::Testing;

namespace {

// Writes the values in row-major order into the top-left rows x cols block; the list must hold
// rows*cols values, so {1, 2, 1e30, 4} with rows = cols = 2 puts 1e30 at (2, 1).
void Fill(TMatrix& m, int rows, int cols, std::initializer_list<long double> values)
{
    auto v = values.begin();
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            m(i, j) = *v++;
}

}  // namespace

TEST(EngineConstruction, StartsWithTheDocumentedDefaults)
{
    TKelvor k(nullptr);
    TKelvorFields expected;  // all matrices, vectors and eigenvalues zero
    expected.RowNr1 = expected.ColNr1 = expected.RowNr2 = expected.ColNr2 = 1;
    expected.MatrixAccuracy = 3;
    expected.MatPower = expected.MatOrder = 1;
    expected.Scalar = 1.0L;
    ExpectSameFields(k, expected);
    EXPECT_EQ(k.MatFunc, fdDeterminant);
    EXPECT_EQ(k.MatProc, fdInverse);
    // The last cell of the 30 x 30 container is six zero bytes, so construction clears the whole
    // container, not only the 1 x 1 block.
    EXPECT_EQ(k.Matrix1(30, 30).Bytes(), (std::array<std::uint8_t, 6>{}));
    // Pins the enum ordinals: fdAbsvalue is 4 and fdEigenvalue is 17.
    EXPECT_EQ(static_cast<int>(fdAbsvalue), 4);
    EXPECT_EQ(static_cast<int>(fdEigenvalue), 17);
}

TEST(EngineProperties, PublishesTheSevenSettingsAsText)
{
    TKelvor k(nullptr);
    const std::vector<std::string> names{"RowNr1",         "ColNr1",  "RowNr2", "ColNr2",
                                         "MatrixAccuracy", "MatFunc", "MatProc"};
    // The seven published names come back in this fixed order.
    EXPECT_EQ(k.PropertyNames(), names);
    EXPECT_EQ(k.GetPropertyText("MatrixAccuracy"), "3");
    EXPECT_EQ(k.GetPropertyText("MatProc"), "fdInverse");

    // -7 is accepted while 40000 is refused below, so the text is checked against the Integer
    // range and not against the matrix size.
    k.SetPropertyText("RowNr2", "-7");
    k.SetPropertyText("MatFunc", "fdAbsvalue");
    k.SetPropertyText("MatProc", "fdEigenvalue");
    EXPECT_EQ(k.RowNr2, -7);
    EXPECT_EQ(k.MatFunc, fdAbsvalue);
    EXPECT_EQ(k.MatProc, fdEigenvalue);

    // Bad text is refused and the property keeps its value.
    const std::pair<const char*, const char*> refused[] = {{"RowNr1", "40000"},    {"RowNr1", "3x"},
                                                           {"RowNr1", ""},         {"MatFunc", "fdInverse"},
                                                           {"MatProc", "Inverse"}, {"Matrix1", "0"}};
    for (const auto& [name, value] : refused)
        EXPECT_THROW(k.SetPropertyText(name, value), std::invalid_argument) << name << "=" << value;
    // RowNr1 is still 1, its value from construction, so no refused text changed it.
    EXPECT_EQ(k.RowNr1, 1);
    EXPECT_EQ(k.MatFunc, fdAbsvalue);
}

TEST(EngineOwnership, AnOwnerDestroysWhatItOwns)
{
    struct TProbe : TComponent {
        // Every probe shares one counter: +1 on construction, -1 on destruction, so a count of 0
        // means none is left alive.
        TProbe(TComponent* owner, int& alive) : TComponent(owner), Alive(alive) { ++Alive; }
        ~TProbe() override { --Alive; }
        int& Alive;
    };
    int alive = 0;
    auto owner = std::make_unique<TProbe>(nullptr, alive);
    auto* engine = new TKelvor(owner.get());
    auto* early = new TProbe(owner.get(), alive);
    new TProbe(owner.get(), alive);
    // Three children: the engine and two probes.
    EXPECT_EQ(owner->Components().size(), 3u);
    EXPECT_EQ(engine->Owner(), owner.get());
    // The counter drops from 3 to 2 here, and the owner's list also shrinks from 3 to 2.
    delete early;  // unlinks itself; the owner must not delete it again
    EXPECT_EQ(owner->Components().size(), 2u);
    // Destroying the owner destroys the engine and the unnamed probe; the counter goes from 2 to
    // 0.
    owner.reset();
    EXPECT_EQ(alive, 0);
}

class EngineFrame : public ::testing::Test {
protected:
    TKelvor K{nullptr};
};

TEST_F(EngineFrame, EveryCallClearsTheErrorFlagAndFunctionsNeverSetIt)
{
    // The flag is set first so that the test can show the call clears it.
    K.MatError = true;
    K.ExecFunction(fdTrace);
    EXPECT_FALSE(K.MatError);

    K.MatError = true;
    const TKelvorFields before = K;
    // The default 1 x 1 block holds 0, so Gauss leaves every field but MatError as it was.
    K.ExecProcedure(fdGauss);  // reduces the 1 x 1 zero matrix to itself
    TKelvorFields expected = before;
    expected.MatError = false;
    ExpectSameFields(K, expected);
}

TEST_F(EngineFrame, CopyBackReplacesTheWholeMatrixButInPlaceCasesDoNot)
{
    K.RowNr1 = K.ColNr1 = 3;
    Fill(K.Matrix1, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    Fill(K.Matrix2, 3, 3, {9, 8, 7, 6, 5, 4, 3, 2, 1});
    K.Matrix1(4, 4) = 44.0L;
    K.Matrix1(1, 15) = 115.0L;
    K.Matrix1(20, 20) = 2020.0L;

    TKelvor scaled(nullptr);
    // Copies only the TKelvorFields part into the second engine.
    static_cast<TKelvorFields&>(scaled) = K;
    scaled.Scalar = 2.0L;
    // Scalarmult works in place: cells outside the 3 x 3 block keep their markers and (3, 3)
    // becomes 9 x 2 = 18.
    scaled.ExecProcedure(fdScalarmult);
    EXPECT_EQ(static_cast<long double>(scaled.Matrix1(4, 4)), 44.0L);
    EXPECT_EQ(static_cast<long double>(scaled.Matrix1(1, 15)), 115.0L);
    EXPECT_EQ(static_cast<long double>(scaled.Matrix1(3, 3)), 18.0L);

    // Addition copies a whole work matrix back, so the markers at (4, 4), (1, 15) and (20, 20)
    // become 0, and (2, 2) is 5 + 5 = 10.
    K.ExecProcedure(fdAddition);
    EXPECT_EQ(static_cast<long double>(K.Matrix1(4, 4)), 0.0L);
    EXPECT_EQ(static_cast<long double>(K.Matrix1(1, 15)), 0.0L);
    EXPECT_EQ(static_cast<long double>(K.Matrix1(20, 20)), 0.0L);  // scratch is cleared entirely
    EXPECT_EQ(static_cast<long double>(K.Matrix1(2, 2)), 10.0L);
}

TEST_F(EngineFrame, DimensionsBeyondTheContainersChangeNothingButTheErrorFlag)
{
    // Member pointers, so that one loop can push each count, MatOrder included, to 31, one past
    // the container's 30.
    Integer TKelvorFields::*const fields[] = {&TKelvorFields::RowNr1, &TKelvorFields::ColNr1,
                                              &TKelvorFields::RowNr2, &TKelvorFields::ColNr2,
                                              &TKelvorFields::MatOrder};
    for (auto field : fields) {
        TKelvor k(nullptr);
        k.Matrix1(1, 1) = 5.0L;
        k.*field = 31;
        const TKelvorFields before = k;
        TKelvorFields expected = before;
        expected.MatError = true;

        // Trace returns 0 here and sets MatError, which the expected fields include.
        EXPECT_EQ(static_cast<long double>(k.ExecFunction(fdTrace)), 0.0L);
        ExpectSameFields(k, expected);
        // Walks every procedure by ordinal, from fdInverse through fdEigenvector.
        for (int p = fdInverse; p <= fdEigenvector; ++p) {
            k.ExecProcedure(static_cast<TMatrixProcedure>(p));
            ExpectSameFields(k, expected);
        }
    }
}

TEST_F(EngineFrame, AFailedCallLeavesEveryFieldAsItWas)
{
    // Overflow arises half-way through the matrix, after earlier cells
    // were already written; the caller still sees its matrix unchanged.
    K.RowNr1 = K.ColNr1 = 2;
    // Row-major order writes 1e10 and 2e10 first; the overflow comes at (2, 1), where 1e30 x 1e10
    // = 1e40.
    Fill(K.Matrix1, 2, 2, {1, 2, 1e30L, 4});
    K.Scalar = 1e10L;
    // MatError is true beforehand and still true afterwards, so even the clearing of the flag is
    // undone.
    K.MatError = true;
    const TKelvorFields before = K;
    try {
        K.ExecProcedure(fdScalarmult);
        FAIL() << "no overflow";
    } catch (const EFloatingPointError& e) {
        EXPECT_EQ(e.Kind(), EFloatingPointError::TKind::Overflow);
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
    ExpectSameFields(K, before);

    // A power whose intermediate products overflow.
    Fill(K.Matrix1, 2, 2, {1e20L, 1e20L, 1e20L, 1e20L});
    // With entries of 1e20, the product of the first multiplication already holds 2e40 in each
    // cell.
    K.MatPower = 3;
    const TKelvorFields beforePower = K;
    EXPECT_THROW(K.ExecProcedure(fdMatrixpower), EFloatingPointError);
    ExpectSameFields(K, beforePower);

    // A function that overflows.
    K.RowNr1 = 1;
    K.ColNr1 = 2;
    Fill(K.Matrix1, 1, 2, {1e30L, 1e30L});
    const TKelvorFields beforeNorm = K;
    // fdAbsvalue on the row of two 1e30 entries throws, and the fields must come back unchanged.
    EXPECT_THROW(K.ExecFunction(fdAbsvalue), EFloatingPointError);
    ExpectSameFields(K, beforeNorm);
}
