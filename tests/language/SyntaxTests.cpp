// Precedence, associativity, literals and the limits on hostile lines.
#include <string>

#include "LanguageHarness.h"
#include "Limits.h"
#include "Syntax.h"

using namespace Language;
using LanguageTesting::TLanguageTest;

namespace {

struct TCase {
    const char* Line;
    const char* Expected;  // the line "ans = ..." it writes
};

class SyntaxTest : public TLanguageTest {};

TEST_F(SyntaxTest, PrecedenceAndAssociativity)
{
    // Worked readings: 2^3^2 is (2^3)^2 = 64, so ^ groups from the left; -2^2 is -(2^2) = -4, yet
    // 2^-1*4 is (2^-1)*4 = 2, so a minus right after ^ belongs only to the exponent; 1-2*3^2/9 is
    // 1-18/9 = -1; 2\8 is 8/2 = 4; text after % or # is dropped.
    const TCase cases[] = {
        {"2+3*4", "ans = 14"},       {"(2+3)*4", "ans = 20"},     {"2-3-4", "ans = -5"},
        {"8/2/2", "ans = 2"},        {"2^3^2", "ans = 64"},       {"-2^2", "ans = -4"},
        {"2^-1", "ans = 0.5"},       {"2*3^2", "ans = 18"},       {"-3+5", "ans = 2"},
        {"+3 - -2", "ans = 5"},      {"2^-1*4", "ans = 2"},       {"1-2*3^2/9", "ans = -1"},
        {"12", "ans = 12"},          {"-3.5", "ans = -3.5"},      {"1.5e-3", "ans = 0.0015"},
        {".5", "ans = 0.5"},         {"2\\8", "ans = 4"},         {"6/4*2", "ans = 3"},
        {"3' ^ 2", "ans = 9"},       {"-(2)^2", "ans = -4"},      {"(-2)^2", "ans = 4"},
        {"1 % a comment", "ans = 1"}, {"2 # another", "ans = 2"},
    };
    for (const TCase& c : cases) {
        const auto lines = Run(c.Line);
        ASSERT_EQ(lines.size(), 1u) << c.Line;
        EXPECT_EQ(lines[0], c.Expected) << c.Line;
    }
}

// Postfix ' and ^ at one level from the left, unary minus looser than both.
TEST_F(SyntaxTest, MatrixOperatorsBindAsOctaveDoes)
{
    Run("A = [1 2; 3 4]; B = [0 1; 5 -2];");
    // Each pair is evaluated into X and Y and compared through their printed text, so both
    // spellings must give the same elements.
    const char* same[][2] = {
        {"A^2'", "(A^2)'"},   {"A'^2", "(A')^2"},          {"A'*B", "(A')*B"},
        {"-A^2", "-(A^2)"},   {"A*B'", "A*(B')"},          {"A+B*A", "A+(B*A)"},
        {"A-B-A", "(A-B)-A"}, {"A^2*B", "(A^2)*B"},        {"A'", "transpose(A)"},
    };
    for (const auto& pair : same) {
        Run(std::string("X = ") + pair[0] + "; Y = " + pair[1] + ";");
        EXPECT_EQ(Text("X"), Text("Y")) << pair[0] << " against " << pair[1];
    }
    // Neither reading would pass for the other.
    Run("X = A*B'; Y = (A*B)';");
    // With A = [1 2; 3 4] and B = [0 1; 5 -2], A*B' is [2 1; 4 7] while (A*B)' is [10 20; -3 -5],
    // so these matrices can show a wrong grouping in the pairs above.
    EXPECT_NE(Text("X"), Text("Y"));
}

TEST_F(SyntaxTest, BlanksInsideBracketsSeparateElements)
{
    Run("a = 1; b = 2;");
    // A sign with a blank before it and none after starts a new element, so [1 -2] and [a -b] hold
    // two elements while [1 - 2] and [1-2] subtract; inside parentheses blanks do not split, hence
    // [(1 -2)] = -1; a newline ends a row as ';' does, and a trailing ';' adds no empty row.
    const TCase cases[] = {
        {"[1 -2]", "ans = [1 -2]"},       {"[1 - 2]", "ans = -1"},          {"[1-2]", "ans = -1"},
        {"[1 +2]", "ans = [1 2]"},        {"[a -b]", "ans = [1 -2]"},       {"[a - b]", "ans = -1"},
        {"[a -(b)]", "ans = [1 -2]"},     {"[(1 -2)]", "ans = -1"},         {"[1, 2; 3 4]", "ans = [1 2; 3 4]"},
        {"[1 2\n3 4]", "ans = [1 2; 3 4]"}, {"[-1 -2]", "ans = [-1 -2]"},   {"[a' b']", "ans = [1 2]"},
        {"[1 2;]", "ans = [1 2]"},        {"[[1 2] 3]", "ans = [1 2 3]"},   {"[1 * 2]", "ans = 2"},
        {"[a (b)]", "ans = [1 2]"},
    };
    for (const TCase& c : cases) {
        const auto lines = Run(c.Line);
        ASSERT_EQ(lines.size(), 1u) << c.Line;
        EXPECT_EQ(lines[0], c.Expected) << c.Line;
    }
}

TEST_F(SyntaxTest, BlocksConcatenateWhenTheirSizesFit)
{
    Run("A = [1 2; 3 4]; b = [5; 6]; r = [7 8 9];");
    // A (2 x 2) beside b (2 x 1) gives 2 x 3, and r (1 x 3) then fits underneath, giving 3 x 3.
    EXPECT_EQ(Run("[A b; r]")[0], "ans = [1 2 5; 3 4 6; 7 8 9]");
    EXPECT_EQ(Fail("[A r]"), "Error: A is 2 x 2 and r is 1 x 3: blocks side by side need equal row counts");
    EXPECT_EQ(Fail("[A; r]"), "Error: [A; r]: row 3 is 3 columns wide and the rows above 2: rows need equal widths");
    EXPECT_EQ(Fail("[]"), "Error at column 1: [] is empty: a matrix has at least one element");
}

TEST_F(SyntaxTest, SyntaxErrorsNameTheirColumn)
{
    // Columns count from 1 and point at the token where the parse fails: 'x = (1 + 2' is 10
    // characters long, so column 11 is just past its end. Malformed and out-of-range numbers are
    // reported at the column where the number starts.
    const TCase cases[] = {
        {"x = (1 + 2", "Error at column 11: ')' expected"},
        {"det(1, 2", "Error at column 9: ')' expected"},
        {"[1 2", "Error at column 5: ']' expected"},
        {"1 +", "Error at column 4: unexpected end of the line"},
        {"3 = 4", "Error at column 3: only a name, a name's elements or [names] can be assigned"},
        {"x = 2x", "Error at column 5: malformed number '2x'"},
        {"x = 1e", "Error at column 5: malformed number '1e'"},
        {"x = 1e999", "Error at column 5: the number 1e999 is out of range"},
        {"x = 1e39", "Error at column 5: the number 1e39 is out of range"},
        {"x = 2 $ 3", "Error at column 7: unexpected character '$'"},
        {"x = 1 2", "Error at column 7: unexpected number"},
        {"[1(2)]", "Error at column 3: ',', ';' or ']' expected"},
        {"[1, ]", "Error at column 5: an element expected"},
        {"x = )", "Error at column 5: unexpected ')'"},
        {"[1 a] = lu(3)", "Error at column 2: only names can be assigned"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Fail(c.Line), c.Expected) << c.Line;
}

TEST_F(SyntaxTest, ALineContinuesWhileBracketsAreOpen)
{
    // A bracket inside a comment does not count, and a line whose brackets close, even across a
    // newline, is complete.
    EXPECT_TRUE(InsideBrackets("A = [1 2"));
    EXPECT_TRUE(InsideBrackets("A = [1 2 % ] in a comment"));
    EXPECT_FALSE(InsideBrackets("A = [1 2\n3 4]"));
    EXPECT_FALSE(InsideBrackets("x = 1 # [ in a comment"));
}

// Every limit refuses with a message, and the line just inside it runs.
TEST_F(SyntaxTest, LimitsOnHostileLines)
{
    // 'x = 1' is 5 characters, so this line is exactly MaxLineLength long and must run; one more
    // blank crosses the limit.
    std::string longLine = "x = 1" + std::string(MaxLineLength - 5, ' ');
    Run(longLine);
    EXPECT_EQ(Fail(longLine + " "), "Error: the line is longer than 16384 characters");

    std::string tokens = "x = 1";
    // 'x = 1' is three tokens and each ',1' adds two while k steps by 2, so the finished line has
    // more than MaxTokens tokens.
    for (std::size_t k = 0; k < MaxTokens; k += 2)
        tokens += ",1";
    EXPECT_EQ(Fail(tokens), "Error: the line has more than 8192 tokens");

    const std::string open(MaxNesting, '(');
    const std::string close(MaxNesting, ')');
    // One '(' more than MaxNesting must be refused with a column, while MaxNesting - 1 levels
    // still run; runs of '[' and of unary minus count toward the same depth.
    EXPECT_EQ(Fail("x = " + open + "(1))" + close).rfind("Error at column ", 0), 0u);
    EXPECT_NE(Fail("x = " + open + "(1))" + close).find("nested more than 64 deep"), std::string::npos);
    Run("x = " + std::string(MaxNesting - 1, '(') + "1" + std::string(MaxNesting - 1, ')'));
    EXPECT_NE(Fail("x = " + std::string(200, '[') + "1" + std::string(200, ']')).find("nested more than 64"),
              std::string::npos);
    EXPECT_NE(Fail("x = " + std::string(200, '-') + "1").find("nested more than 64"), std::string::npos);

    std::string chain = "x = 1";
    // MaxExpressionDepth additions, each sum nested one level inside the next, exceed the
    // operation depth, and 300 postfix transposes do the same.
    for (int k = 0; k < MaxExpressionDepth; ++k)
        chain += "+1";
    EXPECT_NE(Fail(chain).find("more than 256 operations deep"), std::string::npos);
    std::string transposes = "x = 1" + std::string(300, '\'');
    EXPECT_NE(Fail(transposes).find("more than 256 operations deep"), std::string::npos);

    EXPECT_EQ(Fail(std::string(64, 'a') + " = 1"), "Error at column 1: a name has at most 63 characters");
    Run(std::string(63, 'a') + " = 1;");

    std::string row = "[";
    for (int k = 0; k < 31; ++k)
        row += "1 ";
    // The quoted source of an oversized matrix is cut short with '...'; [A; A] built from eye(30)
    // would be 60 x 30.
    EXPECT_EQ(Fail(row + "]"), "Error: [1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 ... would be 1 x 31: a matrix has "
                               "at most 30 rows and columns");
    EXPECT_EQ(Fail("A = eye(30); [A; A]"), "Error: [A; A] would be 60 x 30: a matrix has at most 30 rows and columns");
}

TEST_F(SyntaxTest, WorkAndNamesAreBounded)
{
    Run("A = eye(30);");
    // 1001 lies just outside the exponent range, which 1000 stays within.
    EXPECT_EQ(Fail("A^1001"), "Error: A^1001: a matrix power needs a whole exponent from -1000 to 1000");
    // Each power is allowed; together they exceed the line's work.
    EXPECT_EQ(Fail("B = A^1000 + A^1000"),
              "Error: the line needs too much computing (more than 50000000 multiply-adds)");
    // clear empties the workspace so the loop fills exactly MaxNames names, each line required to
    // make Interpreter.Run return false.
    Run("clear");
    for (std::size_t k = 0; k < MaxNames; ++k)
        ASSERT_FALSE(Interpreter.Run("x" + std::to_string(k) + " = 1;"));
    EXPECT_EQ(Fail("y = 1"), "Error: the workspace holds at most 1000 names");
    Run("x0 = 2;");  // a name already there may change
}

}  // namespace
