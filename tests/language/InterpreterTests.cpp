// ans, ";" suppression, the current matrix, the rollback of a line that
// errs, the commands and the workspace's notifications.
#include "FieldComparison.h"
#include "LanguageHarness.h"

using namespace Kelvor;
using LanguageTesting::TLanguageTest;

namespace {

class InterpreterTest : public TLanguageTest {};

TEST_F(InterpreterTest, AnsHoldsTheLastValueThatWasNeitherAssignedNorANameAlone)
{
    // Only an unassigned expression that is not a bare name sets ans. So "x" writes "x = 2" but
    // ans stays 7, and the next line gives 7 * 2 = 14.
    EXPECT_EQ(Run("3 + 4"), std::vector<std::string>{"ans = 7"});
    EXPECT_EQ(Run("x = 2"), std::vector<std::string>{"x = 2"});
    EXPECT_EQ(Run("x"), std::vector<std::string>{"x = 2"});
    EXPECT_EQ(Text("ans"), "7");
    EXPECT_EQ(Run("ans * x"), std::vector<std::string>{"ans = 14"});
    // An unknown name fails whether it stands alone or inside an assignment.
    EXPECT_EQ(Fail("C"), "Error: unknown name 'C'");
    EXPECT_EQ(Fail("c = C + 1"), "Error: unknown name 'C'");
}

TEST_F(InterpreterTest, SemicolonComputesAndAssignsWithoutWriting)
{
    // ";" stops the writing but still computes. "A * 2;" still sets ans, and eig and lu are
    // silenced too.
    EXPECT_TRUE(Run("A = [1 2; 3 4];").empty());
    EXPECT_TRUE(Run("A * 2;").empty());
    EXPECT_EQ(Text("ans"), "[2 4; 6 8]");
    EXPECT_TRUE(Run("eig([2 0; 0 3]);").empty());
    EXPECT_TRUE(Run("lu(A);").empty());
    // "," separates statements without silencing them, so of the three only b is written.
    EXPECT_EQ(Run("a = 1; b = 2, c = 3;"), std::vector<std::string>{"b = 2"});
    EXPECT_EQ(Text("c"), "3");
}

TEST_F(InterpreterTest, MatrixValuesBecomeTheCurrentMatrixAndScalarsNever)
{
    // The engine starts with a 1 x 1 current matrix holding 9, so the change to A's 2 x 3 shows.
    Engine.Matrix1(1, 1) = 9.0L;
    Engine.RowNr1 = 1, Engine.ColNr1 = 1;
    Run("A = [1 2 3; 4 5 6];");
    EXPECT_EQ(Engine.RowNr1, 2);
    EXPECT_EQ(Engine.ColNr1, 3);
    EXPECT_EQ(static_cast<long double>(Engine.Matrix1(2, 3)), 6.0L);

    // SameFields compares every engine field. A scalar result, even one indexed out of A, must
    // leave them all as before.
    TKelvorFields before = Engine;
    for (const char* scalar : {"d = det([1 2; 3 4])", "k = 5", "trace(eye(3))", "A(1, 1)", "dot([1 2], [3 4])"}) {
        Run(scalar);
        EXPECT_TRUE(Testing::SameFields(Engine, before)) << scalar;
    }
    // A name alone shows a matrix and makes it current; the last matrix of a line wins.
    Run("B = [7 8]; A");
    EXPECT_EQ(Engine.RowNr1, 2);
    Run("[L, U] = lu([4 3; 6 3])");
    EXPECT_EQ(Language::TValue::FromMatrix(Engine.Matrix1, Engine.RowNr1, Engine.ColNr1).SizeText(), "2 x 2");
    // 1.5 is the multiplier 6 / 4 below L's diagonal, so the current matrix is L and not U.
    EXPECT_EQ(static_cast<long double>(Engine.Matrix1(2, 1)), 1.5L);  // L
    // Every field but the current matrix stays as it was.
    before = Engine;
    Run("X = inv([4 7; 2 6]) * [1; 2];");
    // inv([4 7; 2 6]) * [1; 2] is [-0.8; 0.6]. expected differs from before only in the current
    // matrix and its size.
    TKelvorFields expected = before;
    Value("X").StoreInto(expected.Matrix1);
    expected.RowNr1 = 2, expected.ColNr1 = 1;
    EXPECT_TRUE(Testing::SameFields(Engine, expected));
}

TEST_F(InterpreterTest, ALineThatErrsChangesNothing)
{
    Run("A = [1 2; 3 4]; k = 1;");
    // A field the language never sets is changed, so any rollback that reset fields to defaults
    // would show.
    Engine.MatrixAccuracy = 5;
    const TKelvorFields before = Engine;
    int notified = 0;
    Workspace.AddListener([&notified] { ++notified; });
    // Each line changes things before it fails: by a size mismatch, a singular matrix, an unknown
    // name, a syntax error, assigning complex eigenvalues, or overflow. None of those changes may
    // remain.
    for (const char* line : {"k = 2; B = A * 3; C = A + [1 2 3]", "A(1, 1) = 7; inv([1 2; 2 4])",
                             "clear; x = unknown", "A = A'; y = (1 +", "lu(A); e = eig([0 1; -1 0])",
                             "B = A^2; 1e30 * 1e30"}) {
        Fail(line);
        EXPECT_TRUE(Testing::SameFields(Engine, before)) << line;
    }
    // A failing line sends no notification, even though its earlier statements changed names.
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(Workspace.Listing(), (std::vector<std::string>{"A 2 x 2", "k scalar"}));
    EXPECT_EQ(Text("A"), "[1 2; 3 4]");
}

TEST_F(InterpreterTest, WhoClearAndHelp)
{
    // An empty workspace gives one line rather than no output.
    EXPECT_EQ(Run("who"), std::vector<std::string>{"No names are defined."});
    Run("A = eye(3); k = 2; v = [1 2];");
    EXPECT_EQ(Run("who"), (std::vector<std::string>{"A 3 x 3", "k scalar", "v 1 x 2"}));
    Run("clear k v");
    EXPECT_EQ(Workspace.Names(), std::vector<std::string>{"A"});
    // clear with an unknown name fails as a whole, so A, listed before it, is kept.
    EXPECT_EQ(Fail("clear A nothing"), "Error: unknown name 'nothing'");
    EXPECT_TRUE(Workspace.Contains("A"));
    EXPECT_EQ(Run("clear; B = 1; who"), std::vector<std::string>{"B scalar"});
    EXPECT_EQ(Run("help"), Language::TInterpreter::HelpLines());
}

TEST_F(InterpreterTest, TheWorkspaceNotifiesOncePerChangingLine)
{
    int notified = 0;
    Workspace.AddListener([&notified] { ++notified; });
    // Two assignments on one line send a single notification.
    Run("a = 1; b = 2;");
    EXPECT_EQ(notified, 1);
    Run("who");
    EXPECT_EQ(notified, 1);
    Run("clear");
    EXPECT_EQ(notified, 2);
    // Removing an absent name returns false and sends no notification.
    EXPECT_FALSE(Workspace.Remove("a"));
    EXPECT_EQ(notified, 2);
}

TEST_F(InterpreterTest, AnsNamesTheCurrentMatrixAfterAMenuCommand)
{
    Engine.RowNr1 = 2, Engine.ColNr1 = 3;
    for (int j = 1; j <= 3; ++j)
        Engine.Matrix1(2, j) = static_cast<long double>(j);
    // Row 1 of the current matrix was never set, so its zeros appear in ans.
    Interpreter.SetAnsToCurrentMatrix();
    EXPECT_EQ(Text("ans"), "[0 0 0; 1 2 3]");
    // A current matrix beyond the containers is no value.
    Engine.RowNr1 = 31;
    Interpreter.SetAnsToCurrentMatrix();
    EXPECT_EQ(Text("ans"), "[0 0 0; 1 2 3]");
}

// A script's literal over several lines, and a line with several statements.
TEST_F(InterpreterTest, StatementsAndLinesInsideALiteral)
{
    // "%" comments out the rest of the line, and the line break inside the brackets starts the
    // second row.
    EXPECT_EQ(Run("A = [1 2 % the first row\n 3 4]"), std::vector<std::string>{"A = [1 2; 3 4]"});
    // A line break ends a statement as "," does, and each statement is written.
    EXPECT_EQ(Run("x = 1\ny = x + 1"), (std::vector<std::string>{"x = 1", "y = 2"}));
}

}  // namespace
