// Every operator on operands that fit and on operands that do not, and
// indexing with its bounds.
#include "LanguageHarness.h"

using LanguageTesting::TLanguageTest;

namespace {

// Each case is checked on its own, and Line is streamed into every failure message, so a broken
// case names itself.
struct TCase {
    const char* Line;
    const char* Expected;  // the line written, or the error line
};

class OperatorTest : public TLanguageTest {
protected:
    // SetUp runs before each test, so every test starts from these values: A is 2 x 3, B is 3 x 2,
    // S and P are 2 x 2, k is a scalar, v is a 1 x 3 row, c is a 2 x 1 column, and Z is 2 x 2 with
    // its second row twice its first.
    void SetUp() override
    {
        Run("A = [1 2 3; 4 5 6]; B = [1 2; 3 4; 5 6]; S = [2 1; 1 3]; P = [4 0; 0 2]; k = 2; "
            "v = [1 2 3]; c = [1; 2]; Z = [1 2; 2 4];");
    }
};

TEST_F(OperatorTest, FittingOperands)
{
    const TCase cases[] = {
        {"S + P", "ans = [6 1; 1 5]"},
        {"S - P", "ans = [-2 1; 1 1]"},
        {"k + 3", "ans = 5"},
        {"k - 3", "ans = -1"},
        {"A * B", "ans = [22 28; 49 64]"},
        {"k * A", "ans = [2 4 6; 8 10 12]"},
        {"A * k", "ans = [2 4 6; 8 10 12]"},
        {"2.5 * S", "ans = [5 2.5; 2.5 7.5]"},
        {"k * 3", "ans = 6"},
        {"A / 2", "ans = [0.5 1 1.5; 2 2.5 3]"},
        {"6 / 3", "ans = 2"},
        {"S \\ c", "ans = [0.2; 0.6]"},
        {"B \\ [1; 1; 1]", "ans = [-1; 1]"},
        {"-A", "ans = [-1 -2 -3; -4 -5 -6]"},
        {"+k", "ans = 2"},
        {"S ^ 2", "ans = [5 5; 5 10]"},
        {"S ^ 0", "ans = [1 0; 0 1]"},
        {"P ^ -1", "ans = [0.25 0; 0 0.5]"},
        {"P ^ -2", "ans = [0.0625 0; 0 0.25]"},
        {"k ^ 0.5", "ans = 1.41421356237"},
        {"k ^ -2", "ans = 0.25"},
        {"A'", "ans = [1 4; 2 5; 3 6]"},
        {"v'", "ans = [1; 2; 3]"},
    };
    for (const TCase& c : cases) {
        const auto lines = Run(c.Line);
        // ASSERT on the count ends the test before lines[0] is read from an empty result.
        ASSERT_EQ(lines.size(), 1u) << c.Line;
        EXPECT_EQ(lines[0], c.Expected) << c.Line;
    }
}

TEST_F(OperatorTest, MisfittingOperands)
{
    // + and - never widen a scalar to a matrix, while * above takes k on either side; Z is refused
    // both as a system and under ^ -1 because its rows are proportional.
    const TCase cases[] = {
        {"A + B", "Error: A is 2 x 3 and B is 3 x 2: + needs equal sizes"},
        {"A - B", "Error: A is 2 x 3 and B is 3 x 2: - needs equal sizes"},
        {"S + k", "Error: S is 2 x 2 and k is 1 x 1: + needs equal sizes"},
        {"k - S", "Error: k is 1 x 1 and S is 2 x 2: - needs equal sizes"},
        {"A * A", "Error: A is 2 x 3 and A is 2 x 3: * needs as many columns on the left as rows on the right"},
        {"A / S", "Error: S is 2 x 2: / divides by a scalar only"},
        {"A / 0", "Error: division by zero in A / 0"},
        {"S \\ v", "Error: S is 2 x 2 and v is 1 x 3: the right-hand side must be one column of 2 rows"},
        {"A \\ c", "Error: A is 2 x 3: a system needs at least as many equations as unknowns"},
        {"Z \\ c", "Error: the system has no unique solution"},
        {"A ^ 2", "Error: A is 2 x 3: ^ needs a square matrix"},
        {"S ^ 0.5", "Error: S ^ 0.5: a matrix power needs a whole exponent from -1000 to 1000"},
        {"S ^ S", "Error: S is 2 x 2: an exponent is a scalar"},
        {"k ^ S", "Error: S is 2 x 2: an exponent is a scalar"},
        {"Z ^ -1", "Error: the matrix is singular"},
        {"(-8) ^ (1/3)", "Error: (-8) ^ (1/3): a negative number to a fractional power has no real value"},
        {"0 ^ -1", "Error: division by zero in 0 ^ -1"},
        {"1e30 * 1e30", "Error: Floating point overflow"},
        {"eye(16) ^ -1", "Error: eye(16) is 16 x 16: inv works to order 15"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Fail(c.Line), c.Expected) << c.Line;
}

TEST_F(OperatorTest, IndexingAndItsBounds)
{
    // A(1+1, k) reads A(2, 2) = 5, so an index may be any scalar expression.
    const TCase cases[] = {
        {"A(2, 3)", "ans = 6"},
        {"A(2, :)", "ans = [4 5 6]"},
        {"A(:, 1)", "ans = [1; 4]"},
        {"A(:, :)", "ans = [1 2 3; 4 5 6]"},
        {"v(3)", "ans = 3"},
        {"c(2)", "ans = 2"},
        {"v(:)", "ans = [1 2 3]"},
        {"A(1+1, k)", "ans = 5"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Run(c.Line).at(0), c.Expected) << c.Line;
    // Indices count from 1, so 0 is out of bounds just as 3 and 4 are; a single index or a bare
    // ':' works only on a vector.
    const TCase errors[] = {
        {"A(3, 1)", "Error: index 3 is out of bounds: A is 2 x 3"},
        {"A(1, 4)", "Error: index 4 is out of bounds: A is 2 x 3"},
        {"A(0, 1)", "Error: index 0 is out of bounds: A is 2 x 3"},
        {"v(4)", "Error: index 4 is out of bounds: v is 1 x 3"},
        {"A(1.5, 1)", "Error: index 1.5 is not a whole number"},
        {"A(2)", "Error: A is 2 x 3: A(k) takes a vector; write A(i, j)"},
        {"A(:)", "Error: A is 2 x 3: A(:) takes a vector"},
        {"A(1, 2, 3)", "Error: A is 2 x 3: index it as A(i, j) or A(k)"},
        {"A(v, 1)", "Error: v is 1 x 3: an index is a scalar"},
        {"C(1)", "Error: unknown name 'C'"},
        {"x = :", "Error at column 5: unexpected ':'"},
    };
    for (const TCase& c : errors)
        EXPECT_EQ(Fail(c.Line), c.Expected) << c.Line;
}

TEST_F(OperatorTest, IndexedAssignmentChangesAnExistingMatrix)
{
    // These steps build on one another: each line changes A as the line before left it, the
    // refused assignments leave A unchanged, and the last check reads the result back.
    EXPECT_EQ(Run("A(1, 2) = 9").at(0), "A = [1 9 3; 4 5 6]");
    EXPECT_EQ(Run("A(2, :) = [7 8 9]").at(0), "A = [1 9 3; 7 8 9]");
    // A scalar on the right fills every selected element.
    EXPECT_EQ(Run("A(:, 3) = 0").at(0), "A = [1 9 0; 7 8 0]");
    EXPECT_EQ(Run("v(2) = -1").at(0), "v = [1 -1 3]");
    EXPECT_EQ(Fail("A(3, 1) = 1"), "Error: index 3 is out of bounds: A is 2 x 3");
    // A row selection takes one scalar or exactly as many elements as the row holds, here 3.
    EXPECT_EQ(Fail("A(1, :) = [1 2]"), "Error: [1 2] is 1 x 2: A(1, :) takes a scalar or 3 elements");
    EXPECT_EQ(Fail("D(1, 1) = 1"), "Error: unknown name 'D'");
    EXPECT_EQ(Fail("det(1) = 1"), "Error: 'det' is a function or command and cannot be assigned");
    EXPECT_EQ(Text("A"), "[1 9 0; 7 8 0]");
}

}  // namespace
