// Each function gives what the engine entry of its menu command gives on
// the same matrix, keeps the entry's limits and says so.
#include <functional>
#include <memory>

#include "LanguageHarness.h"

using namespace Kelvor;
using LanguageTesting::MatrixText;
using LanguageTesting::Number;
using LanguageTesting::TLanguageTest;

namespace {

// Mixed fractional and negative entries, so each entry's arithmetic is exercised. SetUp runs this
// line before every test.
const char* const Operand = "M = [4.5 -2 1 3; 3 6.25 -4 2; 2 1 8 -5.5; 1 -3 2 7];";

// The engine with M as its current matrix, as a menu command finds it.
class FunctionTest : public TLanguageTest {
protected:
    void SetUp() override
    {
        Run(Operand);
        // Direct copies what a menu command would see: M as the 4 x 4 current matrix.
        Direct.RowNr1 = 4;
        Direct.ColNr1 = 4;
        Value("M").StoreInto(Direct.Matrix1);
    }
    // An engine of its own holding Direct's fields.
    TKelvor& Fresh()
    {
        // Each call makes its own engine, because entries overwrite Matrix1, Matrix2 and Vector.
        // The unique_ptr keeps each returned reference valid as Copies grows.
        Copies.push_back(std::make_unique<TKelvor>(nullptr));
        // Only the TKelvorFields part is assigned, so the copy gets Direct's data and keeps its
        // own constructed state.
        static_cast<TKelvorFields&>(*Copies.back()) = Direct;
        return *Copies.back();
    }
    std::string Block(const TMatrix& m, int rows, int cols)
    {
        // Shows the top-left rows x cols block of m in the same text the recorder writes for
        // results.
        return MatrixText(Language::TValue::FromMatrix(m, rows, cols));
    }

    TKelvor Direct{nullptr};
    std::vector<std::unique_ptr<TKelvor>> Copies;
};

TEST_F(FunctionTest, MatrixProceduresMatchTheirEntries)
{
    const struct {
        const char* Line;
        TMatrixProcedure Entry;
    } cases[] = {
        {"inv(M)", fdInverse},     {"adj(M)", fdAdjoint},       {"transpose(M)", fdTranspose},
        {"M'", fdTranspose},       {"gauss(M)", fdGauss},       {"hermite(M)", fdHermite},
        {"rref(M)", fdHermite},
    };
    for (const auto& c : cases) {
        TKelvor& k = Fresh();
        k.ExecProcedure(c.Entry);
        // Both the entry and the line work from M. Each case gets a fresh copy, so earlier cases
        // cannot affect later ones. M' and transpose share an entry, as do rref and hermite.
        EXPECT_EQ(Run(c.Line).at(0), "ans = " + Block(k.Matrix1, k.RowNr1, k.ColNr1)) << c.Line;
    }
}

TEST_F(FunctionTest, ScalarFunctionsMatchTheirEntries)
{
    const struct {
        const char* Line;
        TMatrixFunction Entry;
    } cases[] = {{"det(M)", fdDeterminant}, {"rank(M)", fdRank}, {"trace(M)", fdTrace}};
    for (const auto& c : cases) {
        TKelvor& k = Fresh();
        EXPECT_EQ(Run(c.Line).at(0), "ans = " + Number(k.ExecFunction(c.Entry))) << c.Line;
    }
    // The vector functions need u as the first matrix and w as the second. k is set up by hand
    // rather than copied from Direct.
    Run("u = [1.5 2 -3]; w = [0.25; 4; 2];");
    TKelvor k{nullptr};
    Value("u").StoreInto(k.Matrix1);
    Value("w").StoreInto(k.Matrix2);
    k.RowNr1 = 1, k.ColNr1 = 3, k.RowNr2 = 3, k.ColNr2 = 1;
    EXPECT_EQ(Run("dot(u, w)").at(0), "ans = " + Number(k.ExecFunction(fdDotproduct)));
    EXPECT_EQ(Run("norm(u)").at(0), "ans = " + Number(k.ExecFunction(fdAbsvalue)));
    // The cross product is run after the two functions and is read from Vector(1..3). It prints as
    // a row although w is a column.
    k.ExecProcedure(fdCrossProduct);
    EXPECT_EQ(Run("cross(u, w)").at(0),
              "ans = [" + Number(k.Vector(1)) + " " + Number(k.Vector(2)) + " " + Number(k.Vector(3)) + "]");
}

TEST_F(FunctionTest, FactorsAndSystemsMatchTheirEntries)
{
    TKelvor& k = Fresh();
    k.ExecProcedure(fdLUFactor);
    const std::string l = Block(k.Matrix1, 4, 4), u = Block(k.Matrix2, 4, 4);
    // Unassigned, lu writes one "LU" line with both factors. Assigned, it writes L and U as two
    // lines. The entry leaves L in Matrix1 and U in Matrix2.
    EXPECT_EQ(Run("lu(M)"), std::vector<std::string>{"LU " + l + " " + u});
    EXPECT_EQ(Run("[L, U] = lu(M)"), (std::vector<std::string>{"L = " + l, "U = " + u}));

    TKelvor& kq = Fresh();
    kq.ExecProcedure(fdQRFactor);
    const std::string q = Block(kq.Matrix1, 4, 4), r = Block(kq.Matrix2, 4, 4);
    EXPECT_EQ(Run("qr(M)"), std::vector<std::string>{"QR " + q + " " + r});
    EXPECT_EQ(Run("[Q, R] = qr(M)"), (std::vector<std::string>{"Q = " + q, "R = " + r}));

    // The augmented matrix [M | b], as Sys. of equations reads it.
    Run("b = [1; -2; 0.5; 3];");
    TKelvor& ks = Fresh();
    // Widening the current matrix to five columns and filling column 5 with b makes [M | b]. The
    // entry leaves the solution in Vector(1..4).
    ks.ColNr1 = 5;
    for (int i = 1; i <= 4; ++i)
        ks.Matrix1(i, 5) = Value("b")(i, 1);
    ks.ExecProcedure(fdSolve);
    const std::string x = "[" + Number(ks.Vector(1)) + "; " + Number(ks.Vector(2)) + "; " + Number(ks.Vector(3)) +
                          "; " + Number(ks.Vector(4)) + "]";
    EXPECT_EQ(Run("solve(M, b)").at(0), "ans = " + x);
    EXPECT_EQ(Run("M \\ b").at(0), "ans = " + x);
}

TEST_F(FunctionTest, SpectralFunctionsWriteTheMenusLines)
{
    TKelvor& k = Fresh();
    k.ExecProcedure(fdCharEq);
    std::string row = "[1", line = "charpoly";
    for (int i = 1; i <= 4; ++i) {
        row += " " + Number(k.Vector(i));
        line += " " + Number(k.Vector(i));
    }
    // The recorder writes the four coefficients first. The assigned row then adds the leading 1.
    EXPECT_EQ(Run("c = charpoly(M)"), (std::vector<std::string>{line, "c = " + row + "]"}));

    // Real roots: the lines, then the column under ans.
    Run("T = [2 0 0; 1 3 0; 4 5 -1];");
    // The diagonal of the triangular T is 2, 3 and -1. The line and ans both list them in
    // ascending order.
    EXPECT_EQ(Run("eig(T)"), (std::vector<std::string>{"eig -1 2 3", "ans = [-1; 2; 3]"}));
    // Complex roots: the lines and a line saying there is no value.
    Run("ans = 7; W = [0 -1; 1 0];");
    EXPECT_EQ(Run("eig(W)"), (std::vector<std::string>{"eig 0+1i 0+-1i",
                                                       "eig(W) has no value: the eigenvalues are not all real."}));
    EXPECT_EQ(Text("ans"), "7");
    // Assigning or computing with a value-less eig fails. Each message differs from the plain text
    // line above.
    EXPECT_EQ(Fail("e = eig(W)"), "Error: eig(W) has no value to assign");
    EXPECT_EQ(Fail("2 * eig(W)"), "Error: eig(W) has no value: the eigenvalues are not all real");

    TKelvor& ke = Fresh();
    ke.ExecProcedure(fdEigenvector);
    // The eigenvectors are compared with the entry's Matrix2, using its own row and column counts.
    EXPECT_EQ(Run("eigvec(M)").at(0), "ans = " + Block(ke.Matrix2, ke.RowNr2, ke.ColNr2));
    EXPECT_EQ(Fail("eigvec(W)"), "Error: the matrix has no real eigenvalues");
}

TEST_F(FunctionTest, SpecialMatricesMatchTheirEntries)
{
    const struct {
        const char* Line;
        TMatrixProcedure Entry;
        int Order;
    } cases[] = {{"eye(3)", fdIdentity, 3}, {"hilb(4)", fdHilbert, 4}, {"vander([2 3 5])", fdVandermonde, 3}};
    for (const auto& c : cases) {
        TKelvor k{nullptr};
        // The same setup serves all three entries. MatOrder gives the order, and Vector holds 2, 3
        // and 5, the nodes vander([2 3 5]) is given.
        k.MatOrder = static_cast<Integer>(c.Order);
        k.Vector(1) = 2.0L, k.Vector(2) = 3.0L, k.Vector(3) = 5.0L;
        k.ExecProcedure(c.Entry);
        EXPECT_EQ(Run(c.Line).at(0), "ans = " + Block(k.Matrix1, c.Order, c.Order)) << c.Line;
    }
    EXPECT_EQ(Run("zeros(2, 3)").at(0), "ans = [0 0 0; 0 0 0]");
    EXPECT_EQ(Run("ones(2)").at(0), "ans = [1 1; 1 1]");
    // The digits come from the draws, one per element, row by row.
    EXPECT_EQ(Run("rand(2, 3)").at(0), "ans = [0 1 2; 3 4 5]");
    EXPECT_EQ(Run("size(M)").at(0), "ans = [4 4]");
    EXPECT_EQ(Run("rows(zeros(2, 3))").at(0), "ans = 2");
    EXPECT_EQ(Run("cols(zeros(2, 3))").at(0), "ans = 3");
}

TEST_F(FunctionTest, ErrorsNameTheArgumentAndTheEntrysLimit)
{
    // H is 16 x 16, one past the order 15 that inv and eigvec accept.
    Run("A = [1 2 3; 4 5 6]; S = [1 2; 2 4]; H = eye(16);");
    const struct {
        const char* Line;
        const char* Error;
    } cases[] = {
        {"det(A)", "Error: A is 2 x 3: det needs a square matrix"},
        {"trace(A)", "Error: A is 2 x 3: trace needs a square matrix"},
        {"inv(S)", "Error: the matrix is singular"},
        {"inv(H)", "Error: H is 16 x 16: inv works to order 15"},
        {"eigvec(H)", "Error: H is 16 x 16: eigvec works to order 15"},
        {"charpoly(eye(30))", "Error: eye(30) is 30 x 30: charpoly works to order 29"},
        {"lu(S)", "Error: the matrix is singular, not LU factorizable"},
        {"lu(A)", "Error: A is 2 x 3: lu needs a square matrix"},
        {"x = lu(S) * 2", "Error: lu(S) has two values: write [L, U] = lu(S)"},
        {"[L, U, X] = lu(S)", "Error: only [L, U] = lu(A) and [Q, R] = qr(A) assign two names at once"},
        {"[L, U] = inv(S)", "Error: only [L, U] = lu(A) and [Q, R] = qr(A) assign two names at once"},
        {"solve(zeros(2, 30), [1; 2])", "Error: zeros(2, 30) is 2 x 30: a system is solved to 29 unknowns"},
        {"dot([1 2], [1 2 3])", "Error: [1 2] has 2 elements and [1 2 3] has 3: dot needs equal lengths"},
        {"cross([1 2], [1 2 3])", "Error: [1 2] is 1 x 2: cross needs two vectors of 3"},
        {"norm(A)", "Error: A is 2 x 3: norm needs a vector"},
        {"eye(31)", "Error: eye(31): eye needs a whole number from 1 to 30"},
        {"zeros(2, 0.5)", "Error: zeros(2, 0.5): zeros needs a whole number from 1 to 30"},
        {"det(A, A)", "Error: det takes 1 argument: det(A)"},
        {"solve(A)", "Error: solve takes 2 arguments: solve(A, b)"},
        {"det", "Error: 'det' is a function: write det(A)"},
        {"det = 3", "Error: 'det' is a function or command and cannot be assigned"},
        {"who = 3", "Error: 'who' is a function or command and cannot be assigned"},
        {"frobnicate(A)", "Error: unknown name 'frobnicate'"},
    };
    // Fail also checks that nothing was written before the error.
    for (const auto& c : cases)
        EXPECT_EQ(Fail(c.Line), c.Error) << c.Line;
}

}  // namespace
