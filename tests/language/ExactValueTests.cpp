// Exact values in the language: which values carry their exact form, the
// route each command takes with Fractions on and off, and decimal().
#include "ExactForm.h"
#include "ExactRoute.h"
#include "ExactRounding.h"
#include "LanguageHarness.h"

using LanguageTesting::TLanguageTest;

namespace {

class ExactValueTest : public TLanguageTest {
protected:
    // Every test starts with Fractions on. A test that needs the decimal route turns it off
    // itself.
    void SetUp() override { Interpreter.SetFractions(true); }

    // The exact form as "[p/q ...; ...]", or "inexact".
    std::string Exact(const std::string& Name)
    {
        const Language::TValue& v = Value(Name);
        // A value without an exact form prints only "inexact", whatever its elements are.
        if (!v.Exact)
            return "inexact";
        std::string text = "[";
        // Elements go row by row. Each is followed by a space inside a row, "; " at a row's end,
        // and "]" after the last, so a 2 x 2 value reads "[a b; c d]".
        for (int i = 1; i <= v.Rows(); ++i)
            for (int j = 1; j <= v.Cols(); ++j)
                text += v.Exact->Matrix.Get(i, j).ToText() + (j < v.Cols() ? " " : i < v.Rows() ? "; " : "]");
        return text;
    }
};

TEST_F(ExactValueTest, SourcesAndExactCommandsGiveExactValues)
{
    const struct {
        const char* Line;
        const char* Exact;
    } cases[] = {
        {"x = 0.1 + 0.2", "[3/10]"},
        {"x = 2/3", "[2/3]"},
        {"x = 1e-3", "[1/1000]"},
        {"x = inv([1 2; 3 4])", "[-2 1; 3/2 -1/2]"},
        {"x = [1 2; 3 4]^-1 * [1 2; 3 4]", "[1 0; 0 1]"},
        {"x = det(hilb(3))", "[1/2160]"},
        {"x = inv(hilb(3))", "[9 -36 30; -36 192 -180; 30 -180 180]"},
        {"x = rank([1 2; 2 4])", "[1]"},
        {"x = [1 2; 3 4] \\ [1; 2]", "[0; 1/2]"},
        {"x = [1 0; 0 1; 1 1] \\ [1; 2; 4]", "[4/3; 7/3]"},
        {"x = charpoly([1/2 1; 0 1/3])", "[1 -5/6 1/6]"},
        {"x = gauss([0 2; 1 1/2])", "[1 1/2; 0 2]"},
        {"x = rref([2 4 6; 1 1 1])", "[1 0 -1; 0 1 2]"},
        {"x = cross([1 0 0]', [0 1/2 0]')", "[0; 0; 1/2]"},
        {"x = dot([1/2 1/3], [2 3])", "[2]"},
        {"x = vander([1 2 3])", "[1 1 1; 1 2 4; 1 3 9]"},
        {"y = [eye(2) [1/3; 1]]; x = y(1, :)", "[1 0 1/3]"},
        {"x = -[1/2 3]'", "[-1/2; -3]"},
        {"x = (1/2)^-3", "[8]"},
    };
    // Run expects each line to succeed. Each case then reads back the x its line assigned.
    for (const auto& c : cases) {
        Run(c.Line);
        EXPECT_EQ(Exact("x"), c.Exact) << c.Line;
    }
}

// The elements beside the exact form are its one rounding to six bytes.
TEST_F(ExactValueTest, ElementsAreTheRoundingOfTheExactForm)
{
    // inv([3 1; 1 3]) is [3/8 -1/8; -1/8 3/8]. Each stored element must have the same bytes as the
    // six-byte rounding of its fraction.
    Run("x = inv([3 1; 1 3])");
    const Language::TValue& x = Value("x");
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j)
            EXPECT_TRUE(SameBytes(x(i, j), *Exact::ToReal(x.Exact->Matrix.Get(i, j))));
}

TEST_F(ExactValueTest, InexactValuesStayInexact)
{
    // decimal(), eigvec, norm and a non-integer power all drop the exact form. So does assigning
    // an inexact element into an exact matrix: it drops the exact form of the whole of A.
    for (const char* line : {"x = decimal(2/3)", "x = decimal([1 2; 3 4]) * 2",
                             "x = inv(decimal([1 2; 3 4]))", "x = eigvec([2 0; 0 3])", "x = norm([3 4])",
                             "x = 2^0.5", "A = [1 2; 3 4]; A(1, 1) = decimal(1/3); x = A"}) {
        Run(line);
        EXPECT_EQ(Exact("x"), "inexact") << line;
    }
    // Assigning an exact element keeps the matrix exact, unlike the decimal element in the last
    // line above.
    Run("A = [1 2; 3 4]; A(1, 2) = 1/3; x = A");
    EXPECT_EQ(Exact("x"), "[1 1/3; 3 4]");
}

TEST_F(ExactValueTest, DecimalInputIsNotedOnlyUnderRationalCommands)
{
    const std::string note = "(decimal input: decimal result)";
    // inv and lu note decimal input. decimal itself, eig and norm do not, nor does a line ended by
    // ";", nor inv on exact input.
    EXPECT_EQ(Run("inv(decimal([2 0; 0 4]))").back(), note);
    EXPECT_EQ(Run("[L, U] = lu(decimal([2 0; 0 4]))").back(), note);
    for (const char* line : {"decimal([2 0; 0 4])", "eig(decimal([2 0; 0 4]))", "norm(decimal([3 4]))",
                             "inv(decimal([2 0; 0 4]));", "inv([2 0; 0 4])"})
        for (const std::string& written : Run(line))
            EXPECT_NE(written, note) << line;
}

TEST_F(ExactValueTest, SingularIsRefusedExactlyAndNearlySingularInverted)
{
    EXPECT_EQ(Fail("inv([1 2; 2 4])"), "Error: the matrix is singular");
    EXPECT_EQ(Fail("[1 2; 2 4]^-1"), "Error: the matrix is singular");
    // 4.000000000001 is read exactly, so the determinant is 1e-12. The inverse is 1e12 times
    // [4.000000000001 -2; -2 1], which gives whole numbers.
    Run("x = inv([1 2; 2 4.000000000001])");
    EXPECT_EQ(Exact("x"), "[4000000000001 -2000000000000; -2000000000000 1000000000000]");
    // lu does not swap rows, so the zero first pivot of [0 1; 1 0] is refused even though that
    // matrix is invertible.
    EXPECT_EQ(Fail("[L, U] = lu([0 1; 1 0])"),
              "Error: the matrix is not LU factorizable without interchanging rows");
}

// The exact inverse works to every order; hilb(n)'s has integer entries,
// and beyond the six-byte range a decimal command reports the overflow.
TEST_F(ExactValueTest, HilbertInversesAreIntegersBeyondTheSixByteRange)
{
    // Inverting twice must return hilb(20) exactly. This is checked by the rank of the difference
    // being 0.
    Run("H = inv(hilb(20)); G = inv(H)");
    Run("E = G - hilb(20); z = rank(E)");
    EXPECT_EQ(Exact("z"), "[0]");
    for (int i = 1; i <= 20; ++i)
        EXPECT_TRUE(Value("H").Exact->Matrix.Get(i, i).IsInteger());
    // Some entries of inv(hilb(28)) do not fit in six bytes, so InRange is false. Decimal commands
    // on H overflow, while the exact inverse back to hilb(28) still works.
    Run("H = inv(hilb(28));");
    EXPECT_FALSE(Value("H").Exact->InRange);
    EXPECT_EQ(Fail("eig(H)"), "Error: Floating point overflow");
    EXPECT_EQ(Fail("decimal(H)"), "Error: Floating point overflow");
    Run("x = inv(H) - hilb(28); r = rank(x)");
    EXPECT_EQ(Exact("r"), "[0]");
}

// Off: every command takes the decimal route, sources stay exact, and who
// marks nothing.
TEST_F(ExactValueTest, FractionsOffComputesDecimalsAndKeepsSourcesExact)
{
    // With Fractions off, the literal A keeps its exact form but inv takes the decimal route, so B
    // has none. who shows no mark either way.
    Interpreter.SetFractions(false);
    Run("A = [1 2; 3 4]; B = inv(A)");
    EXPECT_EQ(Exact("A"), "[1 2; 3 4]");
    EXPECT_EQ(Exact("B"), "inexact");
    EXPECT_EQ(Run("who"), (std::vector<std::string>{"A 2 x 2", "B 2 x 2"}));
    // Turning Fractions back on changes only the listing: A was exact all along.
    Interpreter.SetFractions(true);
    EXPECT_EQ(Run("who"), (std::vector<std::string>{"A 2 x 2 exact", "B 2 x 2"}));
}

// The current matrix keeps its exact form for the menu; a change by any
// other way drops it.
TEST_F(ExactValueTest, CurrentMatrixCarriesItsExactForm)
{
    // After the line, Get gives the exact form of the current matrix. A direct write to the
    // engine's Matrix1 makes Get give nothing.
    Language::TCurrentExact current;
    Interpreter.SetCurrentExact(&current);
    Run("[1 2; 3 4] / 3;");
    ASSERT_TRUE(current.Get(Engine));
    EXPECT_EQ(current.Get(Engine)->Matrix.Get(1, 1).ToText(), "1/3");
    Engine.Matrix1(1, 1) = 0.5L;
    EXPECT_FALSE(current.Get(Engine));
}

}  // namespace
