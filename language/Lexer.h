// Splits a line into tokens. Blanks matter only inside brackets, where a
// blank before a sign can start a new element; each token records whether
// one precedes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Kelvor.h"

namespace Language {

enum class TTokenKind {
    Number,
    Name,
    Plus,
    Minus,
    Star,
    Slash,
    Backslash,
    Caret,
    Quote,  // postfix transpose
    LeftParen,
    RightParen,
    LeftBracket,
    RightBracket,
    Comma,
    Semicolon,
    Newline,
    Assign,
    Colon,
    End,
};

struct TToken {
    TTokenKind Kind = TTokenKind::End;
    int Column = 0;           // 1-based
    int Length = 0;           // characters in the line
    bool BlankBefore = false;  // a blank or tab directly before it
    Kelvor::Real Number;      // for Number: the value as the engine stores it
    std::string Name;         // for Name
};

// The tokens of Line, ending with one End token. Throws ELanguageError (with
// the column) for a character the language does not know, a malformed or
// out-of-range number, a name longer than MaxNameLength, a line longer than
// MaxLineLength or one of more than MaxTokens tokens. "%" and "#" start a
// comment that runs to the end of the line.
std::vector<TToken> Tokenize(std::string_view Line);

// What a token is called in a message: "')'", "the end of the line".
std::string TokenText(TTokenKind Kind);

}  // namespace Language
