/*
 * Checks the text form of a saved workspace. WorkspaceText writes a TWorkspace as a header line
 * followed by one assignment per name. ReadWorkspaceText parses such text into a TWorkspaceFile,
 * which holds an Error and no Values when the text is refused. LoadInto then moves the read values
 * into a workspace and returns an empty string on success or a message otherwise. The tests
 * require that saved values come back with the same bytes and the same exact form, that a
 * hand-edited file reads its numbers as the expression line does, that each malformed file gives
 * one message naming the file and line, and that a load stays within MaxNames.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "ExactForm.h"
#include "ExactRoute.h"
#include "LanguageHarness.h"
#include "Limits.h"
#include "WorkspaceFile.h"

using namespace Language;
using Kelvor::Real;
using namespace std::string_literals;

namespace {

// Every element's six bytes, and the exact form, equal.
void ExpectSameValue(const TValue& Expected, const TValue& Actual, const std::string& Name)
{
    // SCOPED_TRACE adds Name to every failure below, and the size ASSERTs stop the check before
    // elements are read from values of different shapes.
    SCOPED_TRACE(Name);
    ASSERT_EQ(Expected.Rows(), Actual.Rows());
    ASSERT_EQ(Expected.Cols(), Actual.Cols());
    for (int i = 1; i <= Expected.Rows(); ++i)
        for (int j = 1; j <= Expected.Cols(); ++j)
            EXPECT_TRUE(SameBytes(Expected(i, j), Actual(i, j))) << i << "," << j;
    // Both values must be exact or both not; only then are the rational matrices and the InRange
    // flags compared.
    ASSERT_EQ(static_cast<bool>(Expected.Exact), static_cast<bool>(Actual.Exact));
    if (Expected.Exact) {
        EXPECT_TRUE(Expected.Exact->Matrix == Actual.Exact->Matrix);
        EXPECT_EQ(Expected.Exact->InRange, Actual.Exact->InRange);
    }
}

// A Real of random bits over the whole range (the exponent byte 1..255).
Real RandomReal(std::mt19937_64& Random)
{
    // Byte k takes bits 8k to 8k+7 of one 64-bit draw, so the six bytes use the low 48 bits;
    // bytes[0] is raised from 0 to 1, and every other byte may take any value.
    const std::uint64_t bits = Random();
    std::array<std::uint8_t, 6> bytes{};
    for (int k = 0; k < 6; ++k)
        bytes[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(bits >> (8 * k));
    if (bytes[0] == 0)
        bytes[0] = 1;
    return Real::FromBytes(bytes);
}

TWorkspace Saved()
{
    TWorkspace w;
    // A fixed seed gives the same D on every run, so the written text and the comparisons are
    // repeatable.
    std::mt19937_64 random(2024);
    TValue decimals(3, 30);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 30; ++j)
            decimals(i, j) = RandomReal(random);
    w.Set("D", decimals);
    w.Set("H", ExactValue(Exact::HilbertMatrix(4)));
    // Exact beyond the six-byte range: the form alone.
    Exact::TRational huge = 1;
    // 1000 multiplied in 60 times gives 10^180, an exact value that must survive the round trip
    // while InRange reads false.
    for (int k = 0; k < 60; ++k)
        huge *= Exact::TRational(1000);
    w.Set("big", ExactValue(Exact::TRationalMatrix{{huge, Exact::TRational(-1, 3)}}));
    w.Set("k", TValue::Scalar(0.1L));
    w.Set("half", ExactScalar(Exact::TRational(1, 2)));
    TValue row(1, 3);
    // r(1, 2) is never set, and the text check below expects it written as 0.
    row(1, 1) = 1.5L;
    row(1, 3) = -2e-30L;
    w.Set("r", row);
    return w;
}

}  // namespace

TEST(WorkspaceFile, SavedValuesLoadBitForBitAndKeepTheirExactness)
{
    const TWorkspace saved = Saved();
    const std::string text = WorkspaceText(saved);
    EXPECT_EQ(text.substr(0, WorkspaceHeader.size() + 1), std::string(WorkspaceHeader) + "\n");
    // Exact values are written as integers and fractions and plain values inside decimal(...), so
    // each value is read back in the form it had.
    EXPECT_NE(text.find("\nhalf = 1/2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nH = [1 1/2 1/3 1/4; 1/2 1/3"), std::string::npos) << text;
    EXPECT_NE(text.find("\nk = decimal(0.1)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nr = decimal([1.5 0 -2e-30])\n"), std::string::npos) << text;

    const TWorkspaceFile file = ReadWorkspaceText(text, "w.mws");
    ASSERT_TRUE(file.Ok()) << file.Error;
    TWorkspace loaded;
    ASSERT_EQ(LoadInto(loaded, file, "w.mws"), "");
    // The loaded names must match the saved ones in the order Names gives them.
    ASSERT_EQ(loaded.Names(), saved.Names());
    for (const std::string& name : saved.Names())
        ExpectSameValue(*saved.Find(name), *loaded.Find(name), name);
    EXPECT_FALSE(loaded.Find("big")->Exact->InRange);
    // Written again, the same text.
    EXPECT_EQ(WorkspaceText(loaded), text);
}

TEST(WorkspaceFile, HandEditedFileReadsAsTheExpressionLineReadsItsNumbers)
{
    // The text mixes what a hand edit can leave: a leading byte sequence, CRLF line ends, blank
    // and indented comment lines, non-ASCII text in a comment, a trailing comment, an assignment
    // without blanks and a second assignment to A.
    const std::string text = "\xEF\xBB\xBF# notes about this work\r\n"
                             "\n"
                             "   % indented comment, ünïcode\n"
                             "A = [1, 2; 3 4];  % trailing comment\n"
                             "x=0.1\n"
                             "v = [-1/3 +2 1e3]\n"
                             "d = decimal( [1 2.5] )\n"
                             "A = [5]\n";
    const TWorkspaceFile file = ReadWorkspaceText(text, "notes.mws");
    ASSERT_TRUE(file.Ok()) << file.Error;
    TWorkspace w;
    ASSERT_EQ(LoadInto(w, file, "notes.mws"), "");
    // A is [5] because the later assignment replaces the earlier one; x and v are exact because
    // they are written without decimal(...), while d is not.
    EXPECT_EQ(w.Listing(true),
              (std::vector<std::string>{"A scalar exact", "d 1 x 2", "v 1 x 3 exact", "x scalar exact"}));

    // The same lines typed into the expression line give the same elements.
    LanguageTesting::TRecorder output;
    Kelvor::TKelvor engine(nullptr);
    TWorkspace typed;
    TInterpreter interpreter(engine, typed, output);
    // With fractions on, the typed lines must yield the same exact forms as the file, since
    // ExpectSameValue compares exactness too.
    interpreter.SetFractions(true);
    ASSERT_FALSE(interpreter.Run("x = 0.1; v = [-1/3 +2 1e3]; d = decimal([1 2.5])"));
    for (const char* name : {"x", "v", "d"})
        ExpectSameValue(*typed.Find(name), *w.Find(name), name);
}

TEST(WorkspaceFile, EachMalformedFileIsRefusedWithOneMessageAndNothingChanges)
{
    // thirtyOne is one row of 31 elements and tall is 31 rows, '[1' followed by 30 '; 1', so each
    // is one past the limit of 30.
    std::string thirtyOne = "w = [";
    for (int k = 0; k < 31; ++k)
        thirtyOne += "1 ";
    thirtyOne += "]";
    std::string tall = "t = [1";
    for (int k = 0; k < 30; ++k)
        tall += "; 1";
    tall += "]";
    const struct {
        std::string Text;
        std::string Message;
    } cases[] = {
        {"A = [1 2]\ndet(A)\n",
         "f.mws, line 2: expected '=' after 'det': a workspace file holds assignments and comments only"},
        {"A = [1 2]\nclear\n",
         "f.mws, line 2: expected '=' after 'clear': a workspace file holds assignments and comments only"},
        {"[1 2]\n", "f.mws, line 1: '[1 2]' is not an assignment such as A = [1 2; 3 4]"},
        {"det = 3\n", "f.mws, line 1: 'det' is a function or command and cannot be assigned"},
        {"A = inv([1])\n", "f.mws, line 1: 'inv' cannot stand in a workspace file: only numbers, fractions, "
                           "matrices and decimal(...)"},
        {"A = B\n", "f.mws, line 1: 'B' cannot stand in a workspace file: only numbers, fractions, matrices "
                    "and decimal(...)"},
        {"A = 1 + 2\n", "f.mws, line 1: unexpected '+ 2' after the value"},
        {"A = [1 2; 3]\n", "f.mws, line 1: row 2 has 1 elements and row 1 has 2"},
        {"A = []\n", "f.mws, line 1: the matrix is empty"},
        {"A = [1 2\n", "f.mws, line 1: the matrix has no closing ']'"},
        {"A = [1 x]\n", "f.mws, line 1: 'x' is not a number"},
        {"A = 1/0\n", "f.mws, line 1: '1/0' is not a number or fraction"},
        {"A = $1F\n", "f.mws, line 1: expected a number at '$1F'"},
        {"A = 1e999\n", "f.mws, line 1: '1e999' is beyond the range of a matrix element"},
        {"A = decimal(1/3)\n", "f.mws, line 1: a fraction '1/3' inside decimal(...): write its decimal text"},
        {"\n\n" + thirtyOne + "\n", "f.mws, line 3: row 1 has more than 30 columns"},
        {tall + "\n", "f.mws, line 1: the matrix has more than 30 rows"},
        {"% matrixapp workspace 2\nA = 1\n",
         "f.mws, line 1: the file is in workspace format 2, and this program reads format 1"},
        {"A = 1\nB = 2\0\n"s, "f.mws, line 2: a zero byte: this is no text file"},
        {"A = 1 % caf\xE9\n", "f.mws, line 1: the text is not UTF-8"},
        {std::string(WorkspaceFileByteLimit + 1, ' '), "f.mws: the file is larger than 10 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.substr(0, 60));
        TWorkspace w;
        // w holds a value before each read, so any change to it would show in the listing.
        w.Set("A", TValue::Scalar(7));
        const TWorkspaceFile file = ReadWorkspaceText(c.Text, "f.mws");
        EXPECT_EQ(file.Error, c.Message);
        // A refused file carries no values at all, not even those from the lines before the error.
        EXPECT_TRUE(file.Values.empty());
        // A caller loads only a file that was read.
        EXPECT_EQ(w.Listing(), std::vector<std::string>{"A scalar"});
    }
}

TEST(WorkspaceFile, LoadingAddsAndReplacesAtOnceWithinTheNameLimit)
{
    TWorkspace w;
    w.Set("keep", TValue::Scalar(1));
    w.Set("A", TValue::Scalar(2));
    int notices = 0;
    w.AddListener([&] { ++notices; });
    const TWorkspaceFile file = ReadWorkspaceText("A = [1 2]\nB = 3\n", "f.mws");
    ASSERT_EQ(LoadInto(w, file, "f.mws"), "");
    // One load that adds B and replaces A sends a single notice.
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(w.Listing(), (std::vector<std::string>{"A 1 x 2", "B scalar", "keep scalar"}));

    std::string many;
    for (std::size_t k = 0; k < MaxNames; ++k)
        many += "n" + std::to_string(k) + " = 1\n";
    const TWorkspaceFile full = ReadWorkspaceText(many, "many.mws");
    ASSERT_TRUE(full.Ok());
    // w already holds 3 names, so MaxNames more would make 1003; the whole load is refused and w
    // keeps its 3 names.
    EXPECT_EQ(LoadInto(w, full, "many.mws"),
              "many.mws: the workspace would hold 1003 names, and it holds at most 1000");
    EXPECT_EQ(w.Size(), 3u);
}

TEST(WorkspaceFile, ReadsAFileFromDiskAndNamesAMissingOne)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "workspace-file-test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "w.mws";
    {
        std::ofstream out(path, std::ios::binary);
        out << "% matrixapp workspace 1\nA = [1 2]\nB = [\n";
    }
    EXPECT_EQ(ReadWorkspaceFile(path).Error, path.string() + ", line 3: the matrix has no closing ']'");
    EXPECT_EQ(ReadWorkspaceFile(folder / "none.mws").Error,
              (folder / "none.mws").string() + ": the file cannot be opened");
    std::filesystem::remove_all(folder);
}
