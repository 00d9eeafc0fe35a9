/*
 * Writes a workspace as text and reads such text back into name and value pairs. ReadWorkspaceText
 * splits the bytes into lines and checks each one for zero bytes and UTF-8. It checks the first
 * line for a header version, then hands the line to TLineReader, which parses a name, "=" and a
 * literal into a TValue carrying its exact form. Any failure becomes a TWorkspaceFile holding only
 * a message. LoadInto checks the name count before applying all values in one TWorkspace::Apply,
 * so a refused file leaves the workspace untouched.
 */
#include "WorkspaceFile.h"

#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "DecimalText.h"
#include "ExactForm.h"
#include "ExactRounding.h"
#include "ExactText.h"
#include "Interpreter.h"
#include "Limits.h"
#include "Utf8.h"

using namespace Kelvor;

namespace Language {

namespace {

// How much of a line a message quotes.
constexpr std::size_t QuotedLimit = 40;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A piece of a valid UTF-8 line for a message, cut at a character's start.
std::string Quoted(std::string_view Text)
{
    if (Text.size() <= QuotedLimit)
        return "'" + std::string(Text) + "'";
    std::size_t end = QuotedLimit;
    // A byte whose top two bits are 10 continues a UTF-8 character, so the cut backs up to that
    // character's first byte instead of splitting it.
    while (end > 0 && (static_cast<unsigned char>(Text[end]) >> 6) == 2)
        --end;
    return "'" + std::string(Text.substr(0, end)) + "...'";
}

// Carries the message alone; ReadWorkspaceText prefixes it with the file name and line number.
struct EFileLine {
    std::string Message;
};

// One element as written: its exact value, or none inside decimal().
struct TElement {
    Real Value;
    std::optional<Exact::TRational> Exact;
    // False when an exact integer or fraction has no six-byte rounding; Value then keeps its
    // default.
    bool InRange = true;
};

// The parse of one line, which throws EFileLine for anything but a
// comment, a blank line or an assignment of a literal.
class TLineReader {
public:
    explicit TLineReader(std::string_view Line) : FLine(Line) {}

    // The assignment, or nothing for a blank or comment line.
    std::optional<std::pair<std::string, TValue>> Read()
    {
        SkipBlanks();
        if (AtEnd() || AtComment())
            return std::nullopt;
        std::string name = Name();
        SkipBlanks();
        TValue value = RightSide();
        SkipBlanks();
        // The ";" is optional; Take just returns false when it is missing.
        Take(';');
        SkipBlanks();
        if (!AtEnd() && !AtComment())
            throw EFileLine{"unexpected " + Quoted(FLine.substr(FPos)) + " after the value"};
        return std::make_pair(std::move(name), std::move(value));
    }

private:
    bool AtEnd() const { return FPos >= FLine.size(); }
    // Reads FLine[FPos] unchecked, so callers test AtEnd first.
    bool AtComment() const { return FLine[FPos] == '%' || FLine[FPos] == '#'; }
    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(FLine[FPos]))
            ++FPos;
    }
    bool Take(char c)
    {
        if (AtEnd() || FLine[FPos] != c)
            return false;
        ++FPos;
        return true;
    }
    std::string_view Word()
    {
        const std::size_t start = FPos;
        while (!AtEnd() && (IsLetter(FLine[FPos]) || IsDigit(FLine[FPos]) || FLine[FPos] == '_'))
            ++FPos;
        return FLine.substr(start, FPos - start);
    }

    // The name and its "=".
    std::string Name()
    {
        // Read has already returned at the end of the line, so FPos indexes a real character here.
        if (!IsLetter(FLine[FPos]))
            throw EFileLine{Quoted(FLine.substr(FPos)) + " is not an assignment such as A = [1 2; 3 4]"};
        std::string name(Word());
        SkipBlanks();
        if (!Take('='))
            throw EFileLine{"expected '=' after " + Quoted(name) +
                            ": a workspace file holds assignments and comments only"};
        // The length is checked only after the "=", so a line without one reports the missing "="
        // first.
        if (name.size() > MaxNameLength)
            throw EFileLine{"a name has at most " + std::to_string(MaxNameLength) + " characters"};
        if (TInterpreter::IsReserved(name))
            throw EFileLine{"'" + name + "' is a function or command and cannot be assigned"};
        return name;
    }

    TValue RightSide()
    {
        // A letter may only start the decimal(...) wrapper; numbers, "-" and "[" go straight to
        // Literal.
        if (!AtEnd() && IsLetter(FLine[FPos])) {
            const std::string_view word = Word();
            if (word != "decimal")
                throw EFileLine{Quoted(word) +
                                " cannot stand in a workspace file: only numbers, fractions, matrices and "
                                "decimal(...)"};
            SkipBlanks();
            if (!Take('('))
                throw EFileLine{"expected '(' after decimal"};
            SkipBlanks();
            // Inside decimal() the elements carry no exact form, and fractions are refused.
            TValue value = Literal(true);
            SkipBlanks();
            if (!Take(')'))
                throw EFileLine{"expected ')' to close decimal("};
            return value;
        }
        return Literal(false);
    }

    TValue Literal(bool Decimal)
    {
        std::vector<std::vector<TElement>> rows;
        if (Take('[')) {
            rows.emplace_back();
            while (true) {
                SkipBlanks();
                if (Take(']'))
                    break;
                if (AtEnd())
                    throw EFileLine{"the matrix has no closing ']'"};
                // A ";" starts a new row, but only after a row that has elements: "[;1]" is
                // refused as row 1 empty.
                if (Take(';')) {
                    if (rows.back().empty())
                        throw EFileLine{"row " + std::to_string(rows.size()) + " is empty"};
                    rows.emplace_back();
                    continue;
                }
                // A comma separates elements only after the first one in a row; at a row's start
                // it is not taken, and Element then fails on it.
                if (!rows.back().empty() && Take(',')) {
                    SkipBlanks();
                }
                rows.back().push_back(Element(Decimal));
                // Sizes are checked after each element, so an oversized literal fails early; an
                // extra row is caught once it receives an element.
                if (rows.back().size() > static_cast<std::size_t>(MaxDimension))
                    throw EFileLine{"row " + std::to_string(rows.size()) + " has more than " +
                                    std::to_string(MaxDimension) + " columns"};
                if (rows.size() > static_cast<std::size_t>(MaxDimension))
                    throw EFileLine{"the matrix has more than " + std::to_string(MaxDimension) + " rows"};
            }
            // "[]" is "the matrix is empty"; a trailing ";" as in "[1 2;]" leaves row 2 empty.
            if (rows.back().empty())
                throw EFileLine{rows.size() == 1 ? std::string("the matrix is empty")
                                                 : "row " + std::to_string(rows.size()) + " is empty"};
            // Every row must match row 1's width.
            for (std::size_t r = 1; r < rows.size(); ++r)
                if (rows[r].size() != rows[0].size())
                    throw EFileLine{"row " + std::to_string(r + 1) + " has " +
                                    std::to_string(rows[r].size()) + " elements and row 1 has " +
                                    std::to_string(rows[0].size())};
        } else {
            // A bare number is a 1 x 1 value.
            rows.push_back({Element(Decimal)});
        }
        return Assemble(rows, Decimal);
    }

    // A number, or outside decimal() a fraction "p/q", without blanks.
    TElement Element(bool Decimal)
    {
        const std::size_t start = FPos;
        // The token ends at a blank, ",", ";", "]", ")" or any other character outside this set.
        while (!AtEnd() && (IsDigit(FLine[FPos]) || IsLetter(FLine[FPos]) || FLine[FPos] == '.' ||
                            FLine[FPos] == '+' || FLine[FPos] == '-' || FLine[FPos] == '/'))
            ++FPos;
        const std::string_view text = FLine.substr(start, FPos - start);
        if (text.empty())
            throw EFileLine{AtEnd() ? std::string("the line ends where a number should stand")
                                    : "expected a number at " + Quoted(FLine.substr(start))};
        // A "." or an exponent letter marks decimal text; "/" marks a fraction.
        const bool fraction = text.find('/') != std::string_view::npos;
        const bool decimalText = text.find_first_of(".eE") != std::string_view::npos;
        const std::string beyond = Quoted(text) + " is beyond the range of a matrix element";
        if (Decimal && fraction)
            throw EFileLine{"a fraction " + Quoted(text) + " inside decimal(...): write its decimal text"};
        // Letters other than an exponent's are no number ("$" is refused by the set scanned).
        for (const char c : text)
            if (IsLetter(c) && c != 'e' && c != 'E')
                throw EFileLine{Quoted(text) + " is not a number"};
        TElement element;
        // Text longer than DecimalTextLimit is refused without being read; a reading beyond Real's
        // range throws and is reported as out of range.
        if (Decimal || decimalText) {
            // As the expression line reads a typed number.
            const std::optional<long double> x =
                text.size() <= static_cast<std::size_t>(Exchange::DecimalTextLimit)
                    ? Exchange::ReadDecimal(text)
                    : std::nullopt;
            if (!x)
                throw EFileLine{Quoted(text) + " is not a number"};
            try {
                element.Value = Real(*x);
            } catch (const EFloatingPointError&) {
                throw EFileLine{beyond};
            }
            if (Decimal)
                return element;
        }
        // Outside decimal() even decimal text gets an exact form: for "0.1", Value comes from
        // ReadDecimal above and Exact from ReadFraction here.
        const Exact::TTextValue exact = Exact::ReadFraction(text);
        if (exact.Status == Exact::TTextStatus::OutOfRange)
            throw EFileLine{beyond};
        if (exact.Status != Exact::TTextStatus::Exact)
            throw EFileLine{Quoted(text) + " is not a number" + (fraction ? " or fraction" : "")};
        // For integers and fractions Value is the one rounding of the rational; when none exists,
        // InRange records that.
        if (!decimalText) {
            // Rounded once; a value beyond six bytes keeps its exact form alone.
            const std::optional<Real> x = Exact::ToReal(exact.Value);
            element.InRange = x.has_value();
            if (x)
                element.Value = *x;
        }
        element.Exact = exact.Value;
        return element;
    }

    static TValue Assemble(const std::vector<std::vector<TElement>>& Rows, bool Decimal)
    {
        const int rows = static_cast<int>(Rows.size());
        const int cols = static_cast<int>(Rows[0].size());
        // Writing the elements through value(i, j) resets Exact, so the exact form is attached
        // only after this loop.
        TValue value(rows, cols);
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= cols; ++j)
                value(i, j) = Rows[i - 1][j - 1].Value;
        if (Decimal)
            return value;
        auto form = std::make_shared<TExactForm>();
        form->Matrix = Exact::TRationalMatrix(rows, cols);
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= cols; ++j) {
                const TElement& e = Rows[i - 1][j - 1];
                // Outside decimal() Element always sets Exact, so the dereference holds.
                form->Matrix.Set(i, j, *e.Exact);
                // The form is in range only if every element had a six-byte rounding.
                form->InRange = form->InRange && e.InRange;
            }
        value.Exact = std::move(form);
        return value;
    }

    std::string_view FLine;
    std::size_t FPos = 0;
};

// "% matrixapp workspace N": the version N, or nothing for any other line.
std::optional<int> HeaderVersion(std::string_view Line)
{
    constexpr std::string_view prefix = "% matrixapp workspace ";
    // The prefix must match exactly from the line's first byte; only trailing blanks are trimmed.
    if (Line.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    std::string_view rest = Line.substr(prefix.size());
    while (!rest.empty() && IsBlank(rest.back()))
        rest.remove_suffix(1);
    // At most six digits, so version * 10 + digit stays within int.
    if (rest.empty() || rest.size() > 6)
        return std::nullopt;
    int version = 0;
    for (const char c : rest) {
        if (!IsDigit(c))
            return std::nullopt;
        version = version * 10 + (c - '0');
    }
    // Any line other than a header yields no version, so a file without a header line is still
    // read.
    return version;
}

// The elements as integers and fractions "p/q", or as shortest decimal texts.
std::string ElementsText(const TValue& Value, bool Fractions)
{
    std::string text;
    // A scalar is written without brackets, as "2.5" or "1/3".
    const bool matrix = !Value.IsScalar();
    if (matrix)
        text += '[';
    for (int i = 1; i <= Value.Rows(); ++i) {
        if (i > 1)
            text += "; ";
        for (int j = 1; j <= Value.Cols(); ++j) {
            if (j > 1)
                text += ' ';
            // Fractions is true only from ValueText, when Exact is present.
            text += Fractions ? Value.Exact->Matrix.Get(i, j).ToText() : Exchange::ShortestText(Value(i, j));
        }
    }
    if (matrix)
        text += ']';
    return text;
}

}  // namespace

std::string ValueText(const TValue& Value)
{
    // An exact value is written as fractions so it reads back exact; any other value goes inside
    // decimal(...), so it loads without an exact form.
    if (Value.Exact)
        return ElementsText(Value, true);
    return "decimal(" + ElementsText(Value, false) + ")";
}

std::string WorkspaceText(const TWorkspace& Workspace)
{
    std::string text(WorkspaceHeader);
    text += '\n';
    for (const std::string& name : Workspace.Names())
        text += name + " = " + ValueText(*Workspace.Find(name)) + "\n";
    return text;
}

TWorkspaceFile ReadWorkspaceText(std::string_view Bytes, const std::string& FileName)
{
    TWorkspaceFile file;
    // A refused file holds no values.
    const auto refused = [](std::string Message) {
        TWorkspaceFile f;
        f.Error = std::move(Message);
        return f;
    };
    // The size is checked before any parsing; the message reads 10 MB for the limit of 10 * 1024 *
    // 1024 bytes.
    if (Bytes.size() > WorkspaceFileByteLimit)
        return refused(FileName + ": the file is larger than " +
                       std::to_string(WorkspaceFileByteLimit / (1024 * 1024)) + " MB");
    if (Bytes.substr(0, 3) == "\xEF\xBB\xBF")
        Bytes.remove_prefix(3);
    std::map<std::string, std::size_t> placeOf;
    int lineNumber = 0;
    while (!Bytes.empty()) {
        ++lineNumber;
        const std::size_t end = Bytes.find('\n');
        std::string_view line = Bytes.substr(0, end);
        // A last line without "\n" takes the rest of the bytes; a final "\n" leaves Bytes empty,
        // so no empty line follows it.
        Bytes.remove_prefix(end == std::string_view::npos ? Bytes.size() : end + 1);
        // CRLF line ends are accepted.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string at = FileName + ", line " + std::to_string(lineNumber) + ": ";
        if (line.find('\0') != std::string_view::npos) {
            return refused(at + "a zero byte: this is no text file");
        }
        if (!Exchange::IsValidUtf8(line)) {
            return refused(at + "the text is not UTF-8");
        }
        if (lineNumber == 1) {
            const std::optional<int> version = HeaderVersion(line);
            // Only a header with another version is refused; the header line itself then reaches
            // TLineReader, which skips it as a comment.
            if (version && *version != WorkspaceFormatVersion) {
                return refused(at + "the file is in workspace format " + std::to_string(*version) +
                               ", and this program reads format " + std::to_string(WorkspaceFormatVersion));
            }
        }
        try {
            std::optional<std::pair<std::string, TValue>> assignment = TLineReader(line).Read();
            if (!assignment)
                continue;
            // The first appearance fixes a name's place and a repeat replaces its value there: "A
            // = 1", "B = 2", "A = 3" gives [(A, 3), (B, 2)].
            const auto [place, added] = placeOf.try_emplace(assignment->first, file.Values.size());
            if (added)
                file.Values.push_back(std::move(*assignment));
            else
                file.Values[place->second].second = std::move(assignment->second);
        } catch (const EFileLine& e) {
            return refused(at + e.Message);
        } catch (const ELanguageError& e) {
            return refused(at + e.what());
        }
    }
    return file;
}

TWorkspaceFile ReadWorkspaceFile(const std::filesystem::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    if (!in) {
        TWorkspaceFile file;
        file.Error = Path.string() + ": the file cannot be opened";
        return file;
    }
    // One byte past the limit tells a file that is too large.
    std::string bytes(WorkspaceFileByteLimit + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read only sets eof and fail, so just bad counts as a read error.
    if (in.bad()) {
        TWorkspaceFile file;
        file.Error = Path.string() + ": the file cannot be read";
        return file;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return ReadWorkspaceText(bytes, Path.string());
}

std::string LoadInto(TWorkspace& Workspace, const TWorkspaceFile& File, const std::string& FileName)
{
    std::map<std::string, std::optional<TValue>> changes;
    std::size_t added = 0;
    for (const auto& [name, value] : File.Values) {
        // Only names new to the workspace add to its count: a workspace holding A and B, loading A
        // and C, gets added = 1 and would hold 3.
        if (!Workspace.Contains(name))
            ++added;
        changes.insert_or_assign(name, value);
    }
    // The check comes before Apply, so a refused load leaves the workspace as it was.
    if (Workspace.Size() + added > MaxNames)
        return FileName + ": the workspace would hold " + std::to_string(Workspace.Size() + added) +
               " names, and it holds at most " + std::to_string(MaxNames);
    // One Apply, so the listeners run once for the whole file.
    Workspace.Apply(false, std::move(changes));
    // An empty string means the values were loaded.
    return {};
}

}  // namespace Language
