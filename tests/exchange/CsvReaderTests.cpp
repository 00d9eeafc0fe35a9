// The CSV reader: what it accepts, and one message for each kind of bad
// input.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "CsvReader.h"
#include "MatrixText.h"

using namespace Exchange;
using Kelvor::Real;

namespace {

// Converts the stored Reals to long double so the cases can be compared as plain numbers.
std::vector<long double> Values(const TCsvTable& t)
{
    std::vector<long double> values;
    for (const Real& x : t.Values)
        values.push_back(x);
    return values;
}

}  // namespace

// Commas or semicolons separate values. With semicolons a comma is the decimal mark, so "1,5;2"
// holds 1.5 and 2. CR, LF and CR LF all end rows, and magnitudes below the smallest Real are
// stored as zero.
TEST(CsvReader, ReadsCommaAndSemicolonTables)
{
    const struct {
        const char* Name;
        std::string Text;
        int Rows, Cols;
        std::vector<long double> Values;
    } cases[] = {
        {"comma, CR LF", "1,2\r\n3,4\r\n", 2, 2, {1, 2, 3, 4}},
        {"LF, no final break", "1,2\n3,4", 2, 2, {1, 2, 3, 4}},
        {"CR alone", "1,2\r3,4\r", 2, 2, {1, 2, 3, 4}},
        {"blanks around values", " 1 , 2.5 \n3,\t-4e1\n", 2, 2, {1, 2.5L, 3, -40}},
        {"quoted values", "\"1\",\" 2.5\"\n\"3\",4\n", 2, 2, {1, 2.5L, 3, 4}},
        {"semicolons, decimal comma", "1,5;2\n-0,25;4\n", 2, 2, {1.5L, 2, -0.25L, 4}},
        {"semicolons, decimal point", "1.5;2\n", 1, 2, {1.5L, 2}},
        {"quoted decimal comma with commas", "\"1,5\";2\n", 1, 2, {1.5L, 2}},
        {"byte order mark, empty lines at the end",
         "\xEF\xBB\xBF"
         "7;8\n\n\r\n",
         1,
         2,
         {7, 8}},
        {"one row stays a row", "1,2,3\n", 1, 3, {1, 2, 3}},
        {"one column", "1\n2\n3\n", 3, 1, {1, 2, 3}},
        {"below the smallest element: zero", "1e-45\n", 1, 1, {0}},
    };
    for (const auto& c : cases) {
        const TCsvResult result = ReadCsv(c.Text);
        // Error is printed on failure, so a refused case shows its message.
        ASSERT_TRUE(result.Ok()) << c.Name << ": " << result.Error;
        EXPECT_EQ(result.Table.Rows, c.Rows) << c.Name;
        EXPECT_EQ(result.Table.Cols, c.Cols) << c.Name;
        EXPECT_EQ(Values(result.Table), c.Values) << c.Name;
    }
    const TCsvResult semicolons = ReadCsv("1,5;2\n");
    // The chosen separator is kept, and Texts keeps each value's text as written.
    EXPECT_EQ(semicolons.Table.Separator, ';');
    EXPECT_EQ(semicolons.Table.Texts, (std::vector<std::string>{"1,5", "2"}));
}

TEST(CsvReader, RefusesBadInputWithItsMessage)
{
    // 31 rows and 31 columns each exceed the 30 limit by one.
    std::string rows31;
    for (int i = 0; i < 31; ++i)
        rows31 += "1\n";
    std::string columns31 = "1";
    for (int j = 0; j < 30; ++j)
        columns31 += ",1";
    // Only a non-numeric first row is called a header; later bad values are named by row and
    // column. Long texts are cut to 40 characters plus "...", and a byte that is not valid UTF-8
    // shows as '?'.
    const struct {
        std::string Text;
        std::string Message;
    } cases[] = {
        {"", "The file holds no values"},
        {"\n\n", "The file holds no values"},
        {"a,b\n1,2\n",
         "Row 1 is a header ('a' in column 1 is not a number): remove that row and import again"},
        {"1,x\n", "Row 1 is a header ('x' in column 2 is not a number): remove that row and import again"},
        {"1,2\n3,x\n", "Row 2, column 2: 'x' is not a number"},
        {"1,2\n3,1.2.3\n", "Row 2, column 2: '1.2.3' is not a number"},
        {"1,2\n3,1,5\n", "Row 2 has 3 values, but row 1 has 2"},
        {"1,2\n3\n", "Row 2 has 1 value, but row 1 has 2"},
        {"1,2\n\n3,4\n", "Row 2 has 1 value, but row 1 has 2"},
        {"1\n\n3\n", "Row 2, column 1 is empty"},
        {"1,,3\n", "Row 1, column 2 is empty"},
        {"1,\"\"\n", "Row 1, column 2 is empty"},
        {"1,2\n3,\"4\n", "Row 2, column 2: a quoted value is not closed"},
        {"1,\"2\"x\n", "Row 1, column 2: text after the closing quote"},
        {"1,2e38\n", "Row 1, column 2: '2e38' is beyond the range of a matrix element"},
        {rows31, "Row 31: a matrix has at most 30 rows"},
        {columns31 + "\n", "Row 1, column 31: a matrix has at most 30 columns"},
        {"1,2\n" + columns31, "Row 2, column 31: a matrix has at most 30 columns"},
        {std::string("1,2\n3,\0\n", 8), "The file is not text: it holds a zero byte"},
        {"1;2\n3;1,5,0\n", "Row 2, column 2: '1,5,0' is not a number"},
        {"1,2\n3," + std::string(60, '9') + "x\n",
         "Row 2, column 2: '9999999999999999999999999999999999999999...' is not a number"},
        {"1\n\xC3\xA9t\xC3\xA9\n", "Row 2, column 1: '\xC3\xA9t\xC3\xA9' is not a number"},
        {"1\n\xFF"
         "a\n",
         "Row 2, column 1: '?a' is not a number"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadCsv(c.Text).Error, c.Message) << c.Text;
}

TEST(CsvReader, RefusesInputBeyondTheLimitUnread)
{
    // One byte over CsvByteLimit is refused, even though every byte is a digit.
    std::string big(CsvByteLimit + 1, '1');
    EXPECT_EQ(ReadCsv(big).Error, "The file is larger than 10 MB");
    // Many empty lines at the end are passed by without being kept.
    std::string longTail = "1,2\n" + std::string(CsvByteLimit - 10, '\n');
    // The input stays just under the limit, and its trailing empty lines add no rows.
    const TCsvResult tail = ReadCsv(longTail);
    EXPECT_TRUE(tail.Ok()) << tail.Error;
    EXPECT_EQ(tail.Table.Rows, 1);
}

// Random six-byte patterns, written by CsvText and read back by ReadCsv, must come back with
// identical bytes, for tables of every shape up to 30 x 30.
TEST(CsvReader, WrittenCsvReadsBackBitForBit)
{
    std::mt19937_64 generator(7);
    for (int k = 0; k < 200; ++k) {
        const int rows = 1 + static_cast<int>(generator() % 30),
                  cols = 1 + static_cast<int>(generator() % 30);
        TMatrixData m{rows, cols, {}, {}};
        for (int i = 0; i < rows * cols; ++i) {
            std::array<std::uint8_t, 6> bytes{};
            const std::uint64_t bits = generator();
            // The low 48 bits of each random word fill the six bytes, lowest byte first.
            for (int b = 0; b < 6; ++b)
                bytes[b] = static_cast<std::uint8_t>(bits >> (8 * b));
            if (bytes[0] == 0)
                bytes = {};  // zero has one pattern
            m.Values.push_back(Real::FromBytes(bytes));
        }
        const TCsvResult result = ReadCsv(CsvText(m));
        ASSERT_TRUE(result.Ok()) << result.Error;
        ASSERT_EQ(result.Table.Rows, rows);
        ASSERT_EQ(result.Table.Cols, cols);
        for (int i = 0; i < rows * cols; ++i)
            ASSERT_TRUE(SameBytes(result.Table.Values[i], m.Values[i])) << i;
    }
}
