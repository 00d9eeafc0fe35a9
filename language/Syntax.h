// The parsed form of a line: statements over expression trees whose nodes
// know the columns of their source text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Kelvor.h"

namespace Language {

enum class TNodeKind {
    Number,
    Name,
    Colon,      // ":" as a whole index
    Call,       // Name(arguments): a function call, or indexing of a name
    Matrix,     // [ ... ]: Children row by row, RowSizes the number of blocks in each row
    Negate,     // unary -; a unary + leaves its operand as it is
    Binary,     // Op is one of + - * / \ .
    Power,      // Children[0] ^ Children[1]
    Transpose,  // Children[0]'
};

struct TNode {
    TNodeKind Kind = TNodeKind::Number;
    char Op = 0;
    int Column = 0;     // first character, 1-based
    int EndColumn = 0;  // one past the last character
    int Depth = 1;      // of the tree below and including this node
    Kelvor::Real Number;
    std::string Name;
    std::vector<std::unique_ptr<TNode>> Children;
    std::vector<int> RowSizes;
};

using TNodePtr = std::unique_ptr<TNode>;

enum class TStatementKind {
    Expression,   // shows the value under "ans", or under a name typed alone
    Assign,       // Names[0] = Value
    IndexAssign,  // Target (a Call node) = Value
    MultiAssign,  // [Names...] = Value
    Command,      // who, clear [names], help
};

struct TStatement {
    TStatementKind Kind = TStatementKind::Expression;
    std::vector<std::string> Names;  // targets; for a command, its arguments
    std::string Command;
    TNodePtr Target;
    TNodePtr Value;
    bool Silent = false;  // ended by ";"
    int Column = 0;
};

// Throws ELanguageError with the column of the fault.
std::vector<TStatement> Parse(std::string_view Line);

// Whether Text ends inside brackets, so that a script reads on: a literal
// may span lines there.
bool InsideBrackets(std::string_view Text);

}  // namespace Language
