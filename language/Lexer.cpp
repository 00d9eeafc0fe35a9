/*
 * Turns one line into a flat list of tokens in a single left-to-right pass. Blanks and "%"/"#"
 * comments are skipped, and each token records its 1-based column, its length and whether a blank
 * preceded it. Numbers go through ScanNumber, letter-led runs become names, and every other
 * character goes through SingleCharacter, which rejects anything it does not know. The line length
 * is checked before scanning and the token count before each token, and the list always ends with
 * exactly one End token, pushed when the scan reaches the end.
 */
#include "Lexer.h"

#include <charconv>

#include "Error.h"
#include "Limits.h"

namespace Language {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Known is set false only in the default case; End is then just a placeholder, so the caller must
// test Known before using the kind.
TTokenKind SingleCharacter(char c, bool& Known)
{
    Known = true;
    switch (c) {
    case '+': return TTokenKind::Plus;
    case '-': return TTokenKind::Minus;
    case '*': return TTokenKind::Star;
    case '/': return TTokenKind::Slash;
    case '\\': return TTokenKind::Backslash;
    case '^': return TTokenKind::Caret;
    case '\'': return TTokenKind::Quote;
    case '(': return TTokenKind::LeftParen;
    case ')': return TTokenKind::RightParen;
    case '[': return TTokenKind::LeftBracket;
    case ']': return TTokenKind::RightBracket;
    case ',': return TTokenKind::Comma;
    case ';': return TTokenKind::Semicolon;
    case '\n': return TTokenKind::Newline;
    case '=': return TTokenKind::Assign;
    case ':': return TTokenKind::Colon;
    default: Known = false; return TTokenKind::End;
    }
}

// Digits with an optional point and fraction, an optional exponent. The
// value is the decimal number rounded to long double and then stored as a
// Real, as a number typed into the entry grid is.
std::size_t ScanNumber(std::string_view Line, std::size_t Start, TToken& Token)
{
    // The digit count takes integer and fraction digits together, so "5." and ".5" are well formed
    // but a point with no digit at all is not.
    std::size_t k = Start;
    int digits = 0;
    while (k < Line.size() && IsDigit(Line[k]))
        ++k, ++digits;
    if (k < Line.size() && Line[k] == '.') {
        ++k;
        while (k < Line.size() && IsDigit(Line[k]))
            ++k, ++digits;
    }
    bool wellFormed = digits > 0;
    // An exponent marker needs at least one digit after its optional sign: "1e" and "1e+" are
    // malformed.
    if (k < Line.size() && (Line[k] == 'e' || Line[k] == 'E')) {
        ++k;
        if (k < Line.size() && (Line[k] == '+' || Line[k] == '-'))
            ++k;
        int exponentDigits = 0;
        while (k < Line.size() && IsDigit(Line[k]))
            ++k, ++exponentDigits;
        wellFormed = wellFormed && exponentDigits > 0;
    }
    // A letter, digit or point glued to the number ("2x", "1.2.3") is no number either.
    while (k < Line.size() && (IsLetter(Line[k]) || IsDigit(Line[k]) || Line[k] == '_' || Line[k] == '.'))
        ++k, wellFormed = false;
    // The text covers the whole glued run, so the message for "2x" quotes "2x", not "2".
    const std::string_view text = Line.substr(Start, k - Start);
    const int column = static_cast<int>(Start) + 1;
    if (!wellFormed)
        throw ELanguageError("malformed number '" + std::string(text) + "'", column);
    long double value = 0.0L;
    // from_chars reports a decimal too large for long double as an error code; a parse that stops
    // short of the text is refused as well.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool inRange = ec == std::errc();
    if (!inRange || end != text.data() + text.size())
        throw ELanguageError("the number " + std::string(text) + " is out of range", column);
    // Converting to Real can throw Kelvor::EFloatingPointError for a value Real cannot hold; it is
    // reported with the same out-of-range message as a from_chars overflow.
    try {
        Token.Number = value;
    } catch (const Kelvor::EFloatingPointError&) {
        throw ELanguageError("the number " + std::string(text) + " is out of range", column);
    }
    return k;
}

}  // namespace

std::vector<TToken> Tokenize(std::string_view Line)
{
    if (Line.size() > MaxLineLength)
        throw ELanguageError("the line is longer than " + std::to_string(MaxLineLength) + " characters");
    std::vector<TToken> tokens;
    std::size_t k = 0;
    // Carries "a blank was seen" across the skip loop and any comment until the next token takes
    // it.
    bool blank = false;
    while (true) {
        while (k < Line.size() && (Line[k] == ' ' || Line[k] == '\t' || Line[k] == '\r'))
            ++k, blank = true;
        if (k < Line.size() && (Line[k] == '%' || Line[k] == '#')) {
            // The comment stops before the '\n', so the line break still becomes a Newline token.
            while (k < Line.size() && Line[k] != '\n')
                ++k;
            continue;
        }
        // The check runs before every token, the final End included, so a line has at most
        // MaxTokens tokens counting End.
        if (tokens.size() >= MaxTokens)
            throw ELanguageError("the line has more than " + std::to_string(MaxTokens) + " tokens");
        TToken token;
        token.Column = static_cast<int>(k) + 1;
        token.BlankBefore = blank;
        blank = false;
        // The End token sits at column Line.size() + 1 with length 0.
        if (k >= Line.size()) {
            tokens.push_back(std::move(token));
            return tokens;
        }
        const char c = Line[k];
        const std::size_t start = k;
        bool known = false;
        // A point starts a number only when a digit follows it; a lone "." reaches SingleCharacter
        // and errs.
        if (IsDigit(c) || (c == '.' && k + 1 < Line.size() && IsDigit(Line[k + 1]))) {
            token.Kind = TTokenKind::Number;
            k = ScanNumber(Line, k, token);
        } else if (IsLetter(c)) {
            // A name starts with a letter and goes on with letters, digits and underscores; a
            // leading "_" is an unknown character.
            while (k < Line.size() && (IsLetter(Line[k]) || IsDigit(Line[k]) || Line[k] == '_'))
                ++k;
            if (k - start > MaxNameLength)
                throw ELanguageError("a name has at most " + std::to_string(MaxNameLength) + " characters",
                                     token.Column);
            token.Kind = TTokenKind::Name;
            token.Name = std::string(Line.substr(start, k - start));
        } else {
            token.Kind = SingleCharacter(c, known);
            if (!known) {
                // Printable ASCII is quoted; any other byte is shown by its value, so 0xC3 reads
                // as "code 195".
                const unsigned char u = static_cast<unsigned char>(c);
                std::string shown = "code " + std::to_string(u);
                if (u >= 0x21 && u < 0x7F)
                    shown = {'\'', c, '\''};
                throw ELanguageError("unexpected character " + shown, token.Column);
            }
            ++k;
        }
        // The parser uses Length to compute each node's end column.
        token.Length = static_cast<int>(k - start);
        tokens.push_back(std::move(token));
    }
}

// Newline and End read the same in messages; "?" is only for a value outside the enumeration.
std::string TokenText(TTokenKind Kind)
{
    switch (Kind) {
    case TTokenKind::Number: return "a number";
    case TTokenKind::Name: return "a name";
    case TTokenKind::Plus: return "'+'";
    case TTokenKind::Minus: return "'-'";
    case TTokenKind::Star: return "'*'";
    case TTokenKind::Slash: return "'/'";
    case TTokenKind::Backslash: return "'\\'";
    case TTokenKind::Caret: return "'^'";
    case TTokenKind::Quote: return "'''";
    case TTokenKind::LeftParen: return "'('";
    case TTokenKind::RightParen: return "')'";
    case TTokenKind::LeftBracket: return "'['";
    case TTokenKind::RightBracket: return "']'";
    case TTokenKind::Comma: return "','";
    case TTokenKind::Semicolon: return "';'";
    case TTokenKind::Newline: return "the end of the line";
    case TTokenKind::Assign: return "'='";
    case TTokenKind::Colon: return "':'";
    case TTokenKind::End: return "the end of the line";
    }
    return "?";
}

}  // namespace Language
