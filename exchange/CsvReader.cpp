/*
 * Turns CSV bytes into a matrix table. ReadCsv refuses oversized input and zero bytes, drops a
 * UTF-8 byte order mark and picks the separator from the first row. TSplitter then cuts the text
 * into rows of fields and stops at the first fault of form or size. Afterwards the rows are
 * checked for a header, for equal lengths and for empty or non-numeric cells, and each cell's text
 * and Kelvor::Real value are appended row by row. Every failure sets Error to one message and
 * returns at once, so Table may already hold some cells when Error is set.
 */
#include "CsvReader.h"

#include <optional>

#include "DecimalText.h"
#include "Utf8.h"

namespace Exchange {

namespace {

// One field: its text without quotes, and whether it was quoted.
struct TField {
    std::string Text;
    bool Quoted = false;
};

// Longer cell texts are cut in messages.
constexpr std::size_t QuotedTextLimit = 40;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
}

// A cell's text for a message: at most QuotedTextLimit bytes, cut at a
// character's start; bytes that are not UTF-8 become "?".
std::string Shown(std::string_view text)
{
    std::string shown;
    if (IsValidUtf8(text)) {
        shown = text;
    } else {
        // Invalid UTF-8 cannot be cut safely by character, so every non-ASCII byte becomes "?" and
        // the text is cut as plain bytes.
        for (char c : text)
            shown += static_cast<unsigned char>(c) >= 0x80 ? '?' : c;
    }
    if (shown.size() > QuotedTextLimit) {
        std::size_t cut = QuotedTextLimit;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut never splits a character;
        // shown[cut] exists because size exceeds the limit.
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) >> 6) == 2)
            --cut;
        shown = shown.substr(0, cut) + "...";
    }
    // Runs after the cut so no control character, such as a line break from a quoted field,
    // reaches a one-line message.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    return shown;
}

std::string At(int row, int col)
{
    return "Row " + std::to_string(row) + ", column " + std::to_string(col);
}

// Splits the text into rows of fields; sets Error and stops at the first
// fault of form or size.
class TSplitter {
public:
    TSplitter(std::string_view text, char separator) : FText(text), FSeparator(separator) {}

    std::vector<std::vector<TField>> Rows;
    std::string Error;

    void Run()
    {
        while (Error.empty()) {
            TField field = ReadField();
            if (!Error.empty())
                return;
            FRow.push_back(std::move(field));
            // Checked after the push, so the 31st field trips it and the message names column 31.
            if (FRow.size() > static_cast<std::size_t>(CsvDimensionLimit)) {
                Error = At(RowNumber(), CsvDimensionLimit + 1) + ": a matrix has at most " +
                        std::to_string(CsvDimensionLimit) + " columns";
                return;
            }
            // A separator continues the same row; anything else at this point is a line break or
            // the end of the text.
            if (FPos < FText.size() && FText[FPos] == FSeparator) {
                ++FPos;
                continue;
            }
            EndRow();
            if (!Error.empty() || FPos >= FText.size())
                return;
            // CR LF is taken as one break, and a lone CR or LF as one break each.
            FPos += FText.compare(FPos, 2, "\r\n") == 0 ? 2 : 1;
            // A final line break ends the text here instead of reading one more empty field.
            if (FPos >= FText.size())
                return;
        }
    }

private:
    // Stored rows plus held-back blank lines, so the number counts blank lines as rows.
    int RowNumber() const { return static_cast<int>(Rows.size() + FBlankRows) + 1; }
    int ColumnNumber() const { return static_cast<int>(FRow.size()) + 1; }

    // Empty lines are held back until a row with values follows them, so
    // that those at the end are passed by and no number of them fills the
    // memory.
    void EndRow()
    {
        // Only one unquoted empty field makes a blank line; a quoted "" is a row with a value and
        // later fails as an empty cell.
        const bool blank = FRow.size() == 1 && !FRow[0].Quoted && FRow[0].Text.empty();
        if (blank) {
            ++FBlankRows;
        } else {
            // The limit is tested only on rows with values, so any number of blank lines at the
            // end never trips it.
            if (RowNumber() > CsvDimensionLimit) {
                Error = "Row " + std::to_string(RowNumber()) + ": a matrix has at most " +
                        std::to_string(CsvDimensionLimit) + " rows";
                return;
            }
            // Blank lines followed by values become one-field empty rows, which ReadCsv then
            // refuses for their length or as empty.
            for (; FBlankRows > 0; --FBlankRows)
                Rows.push_back({TField{}});
            Rows.push_back(std::move(FRow));
        }
        FRow.clear();
    }

    bool AtFieldEnd() const
    {
        return FPos >= FText.size() || FText[FPos] == FSeparator || FText[FPos] == '\n' ||
               FText[FPos] == '\r';
    }

    TField ReadField()
    {
        TField field;
        while (FPos < FText.size() && IsBlank(FText[FPos]))
            ++FPos;
        // Inside quotes every byte is kept as it stands, separators and line breaks included,
        // until an unpaired quote.
        if (FPos < FText.size() && FText[FPos] == '"') {
            field.Quoted = true;
            ++FPos;
            for (;;) {
                if (FPos >= FText.size()) {
                    Error = At(RowNumber(), ColumnNumber()) + ": a quoted value is not closed";
                    return field;
                }
                const char c = FText[FPos++];
                if (c != '"') {
                    field.Text += c;
                } else if (FPos < FText.size() && FText[FPos] == '"') {
                    field.Text += '"';
                    ++FPos;
                } else {
                    break;
                }
            }
            while (FPos < FText.size() && IsBlank(FText[FPos]))
                ++FPos;
            // Blanks may follow the closing quote; only a separator, a line break or the end may
            // follow them.
            if (!AtFieldEnd())
                Error = At(RowNumber(), ColumnNumber()) + ": text after the closing quote";
            return field;
        }
        // An unquoted field runs to the next separator or line break, with any quotes in it taken
        // literally; leading blanks were skipped above, and trailing ones are dropped below.
        const std::size_t start = FPos;
        while (!AtFieldEnd())
            ++FPos;
        std::string_view text = FText.substr(start, FPos - start);
        while (!text.empty() && IsBlank(text.back()))
            text.remove_suffix(1);
        field.Text = text;
        return field;
    }

    // A view only, so the text given to the constructor must outlive the splitter.
    std::string_view FText;
    char FSeparator;
    std::size_t FPos = 0;
    std::vector<TField> FRow;  // the row being read
    std::size_t FBlankRows = 0;
};

// The first row's separator: a semicolon outside quotes, else a comma.
char DetectSeparator(std::string_view text)
{
    // Each quote flips the state, so a doubled quote flips it twice and leaves it unchanged. For
    // example, "a;b",1 gives ',' because its semicolon lies inside quotes.
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ';')
            return ';';
    }
    return ',';
}

// A point is always accepted; a decimal comma only with semicolon separators, so "1,5" reads as
// 1.5 there.
std::optional<long double> CellValue(const std::string& text, char separator)
{
    if (std::optional<long double> value = ReadDecimal(text, '.'))
        return value;
    if (separator == ';')
        return ReadDecimal(text, ',');
    return std::nullopt;
}

}  // namespace

TCsvResult ReadCsv(std::string_view bytes)
{
    TCsvResult result;
    if (bytes.size() > CsvByteLimit) {
        result.Error = "The file is larger than " + std::to_string(CsvByteLimit / (1024 * 1024)) + " MB";
        return result;
    }
    if (bytes.find('\0') != std::string_view::npos) {
        result.Error = "The file is not text: it holds a zero byte";
        return result;
    }
    // Dropped before the separator is detected, so the mark never ends up in the first cell's
    // text.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);

    const char separator = DetectSeparator(bytes);
    TSplitter splitter(bytes, separator);
    splitter.Run();
    if (!splitter.Error.empty()) {
        result.Error = splitter.Error;
        return result;
    }
    const std::vector<std::vector<TField>>& rows = splitter.Rows;
    if (rows.empty()) {
        result.Error = "The file holds no values";
        return result;
    }

    // A header: a first row whose cells that are not numbers hold words.
    for (std::size_t j = 0; j < rows[0].size(); ++j) {
        const std::string& text = rows[0][j].Text;
        bool letters = false;
        for (char c : text)
            letters = letters || IsLetter(c);
        // A cell counts as a word only if it also fails to read as a number, so "1e5" passes
        // although it holds a letter.
        if (letters && !CellValue(text, separator)) {
            result.Error = "Row 1 is a header ('" + Shown(text) + "' in column " + std::to_string(j + 1) +
                           " is not a number): remove that row and import again";
            return result;
        }
    }

    TCsvTable& table = result.Table;
    table.Separator = separator;
    // The first row fixes the column count; the loop below refuses every row of another length.
    table.Rows = static_cast<int>(rows.size());
    table.Cols = static_cast<int>(rows[0].size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        if (rows[i].size() != rows[0].size()) {
            result.Error = "Row " + std::to_string(row) + " has " + std::to_string(rows[i].size()) +
                           (rows[i].size() == 1 ? " value" : " values") + ", but row 1 has " +
                           std::to_string(rows[0].size());
            return result;
        }
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            const std::string& text = rows[i][j].Text;
            const int col = static_cast<int>(j) + 1;
            // Tested on its own so that an empty cell gets its own message rather than "is not a
            // number".
            if (text.empty()) {
                result.Error = At(row, col) + " is empty";
                return result;
            }
            const std::optional<long double> value = CellValue(text, separator);
            if (!value) {
                result.Error = At(row, col) + ": '" + Shown(text) + "' is not a number";
                return result;
            }
            // An EFloatingPointError from the Real conversion is reported as a value beyond the
            // element range.
            try {
                table.Values.push_back(Kelvor::Real(*value));
            } catch (const Kelvor::EFloatingPointError&) {
                result.Error =
                    At(row, col) + ": '" + Shown(text) + "' is beyond the range of a matrix element";
                return result;
            }
            // Pushed only after the value, so Texts and Values keep the same length and order.
            table.Texts.push_back(text);
        }
    }
    return result;
}

}  // namespace Exchange
