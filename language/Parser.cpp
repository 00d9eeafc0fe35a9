// Recursive descent, loosest first: statement, + and -, * / \, unary signs,
// then ^ and postfix ' at one level from the left, then the primaries. Inside
// brackets a blank separates elements, and a blank before a sign that is
// directly followed by a number, a name or "(" starts a new element.
#include <algorithm>
#include <string_view>

#include "Error.h"
#include "Lexer.h"
#include "Limits.h"
#include "Syntax.h"

namespace Language {

namespace {

// A command word only counts as a command when neither "=" nor "(" follows it, so "who = 1" and
// "help(2)" parse as ordinary statements.
bool IsCommandName(const std::string& Name)
{
    return Name == "who" || Name == "clear" || Name == "help";
}

class TParser {
public:
    explicit TParser(std::string_view Line) : FTokens(Tokenize(Line)) {}

    // Separators between statements are skipped, so ",,;" yields no statements at all. The
    // separator after a statement is left unconsumed and is skipped on the next turn of the loop;
    // a ";" there makes the statement silent.
    std::vector<TStatement> Statements()
    {
        std::vector<TStatement> statements;
        while (Peek().Kind != TTokenKind::End) {
            if (IsSeparator(Peek().Kind)) {
                Next();
                continue;
            }
            TStatement statement = Statement();
            const TToken& end = Peek();
            if (end.Kind == TTokenKind::Semicolon)
                statement.Silent = true;
            else if (end.Kind != TTokenKind::Comma && end.Kind != TTokenKind::Newline &&
                     end.Kind != TTokenKind::End)
                throw ELanguageError(Unexpected(end), end.Column);
            statements.push_back(std::move(statement));
        }
        return statements;
    }

private:
    static bool IsSeparator(TTokenKind Kind)
    {
        return Kind == TTokenKind::Semicolon || Kind == TTokenKind::Comma || Kind == TTokenKind::Newline;
    }

    const TToken& Peek(std::size_t Ahead = 0) const
    {
        // Clamped to the last token, which is End, so looking past the end always sees End.
        const std::size_t k = std::min(FPosition + Ahead, FTokens.size() - 1);
        return FTokens[k];
    }
    const TToken& Next()
    {
        const TToken& token = FTokens[FPosition];
        // Never moves past End, so repeated calls at the end keep returning End.
        if (FPosition + 1 < FTokens.size())
            ++FPosition;
        return token;
    }
    static std::string Unexpected(const TToken& Token)
    {
        switch (Token.Kind) {
        case TTokenKind::Number: return "unexpected number";
        case TTokenKind::Name: return "unexpected name '" + Token.Name + "'";
        case TTokenKind::Newline:
        case TTokenKind::End: return "unexpected end of the line";
        default: return "unexpected " + TokenText(Token.Kind);
        }
    }
    const TToken& Expect(TTokenKind Kind)
    {
        if (Peek().Kind != Kind)
            throw ELanguageError(TokenText(Kind) + " expected", Peek().Column);
        return Next();
    }

    // Counts one level of nesting for as long as it lives.
    class TLevel {
    public:
        // Increments the depth on construction and decrements it on scope exit, including when an
        // exception thrown deeper unwinds the stack.
        TLevel(TParser& Parser, int Column) : FParser(Parser)
        {
            if (++FParser.FDepth > MaxNesting)
                throw ELanguageError("nested more than " + std::to_string(MaxNesting) + " deep", Column);
        }
        ~TLevel() { --FParser.FDepth; }
        TLevel(const TLevel&) = delete;
        TLevel& operator=(const TLevel&) = delete;

    private:
        TParser& FParser;
    };

    TStatement Statement()
    {
        TStatement statement;
        statement.Column = Peek().Column;
        const TToken& first = Peek();
        if (first.Kind == TTokenKind::Name && IsCommandName(first.Name) && Peek(1).Kind != TTokenKind::Assign &&
            Peek(1).Kind != TTokenKind::LeftParen) {
            statement.Kind = TStatementKind::Command;
            statement.Command = Next().Name;
            // A command takes the names that follow it, as in "clear a b".
            while (Peek().Kind == TTokenKind::Name)
                statement.Names.push_back(Next().Name);
            return statement;
        }
        // The left side is parsed as an ordinary expression and classified only once a "=" is
        // seen: "A(2,3) = 5" yields a Call target, and "[q r] = qr(A)" a single-row literal of
        // names.
        TNodePtr expression = Expression();
        if (Peek().Kind != TTokenKind::Assign) {
            statement.Value = std::move(expression);
            return statement;
        }
        const int assignColumn = Next().Column;
        if (expression->Kind == TNodeKind::Name) {
            statement.Kind = TStatementKind::Assign;
            statement.Names.push_back(expression->Name);
        } else if (expression->Kind == TNodeKind::Call) {
            statement.Kind = TStatementKind::IndexAssign;
            statement.Target = std::move(expression);
        } else if (expression->Kind == TNodeKind::Matrix && expression->RowSizes.size() == 1) {
            statement.Kind = TStatementKind::MultiAssign;
            for (const TNodePtr& element : expression->Children) {
                if (element->Kind != TNodeKind::Name)
                    throw ELanguageError("only names can be assigned", element->Column);
                statement.Names.push_back(element->Name);
            }
        } else {
            // Anything else, such as "[a; b] = ..." or "1 = 2", is refused at the column of the
            // "=".
            throw ELanguageError("only a name, a name's elements or [names] can be assigned", assignColumn);
        }
        // A second "=" as in "a = b = c" is left behind, and Statements then reports it as
        // unexpected.
        statement.Value = Expression();
        return statement;
    }

    // Only the innermost context counts: parentheses push false, so inside "[(a -b)]" the sign
    // subtracts.
    bool InBrackets() const { return !FContext.empty() && FContext.back(); }

    // Inside brackets, "a -b" is two elements: a blank before the sign, none
    // after it, and a number, name or "(" right after it.
    bool SignStartsElement() const
    {
        const TToken& sign = Peek();
        const TToken& after = Peek(1);
        // "[a -b]" has two elements; "[a - b]" and "[a-b]" have one each.
        return InBrackets() && sign.BlankBefore && !after.BlankBefore &&
               (after.Kind == TTokenKind::Number || after.Kind == TTokenKind::Name ||
                after.Kind == TTokenKind::LeftParen);
    }

    static TNodePtr MakeNode(TNodeKind Kind, int Column)
    {
        auto node = std::make_unique<TNode>();
        node->Kind = Kind;
        node->Column = Column;
        return node;
    }
    // The node's depth from its children's, within MaxExpressionDepth.
    static void Finish(TNode& Node)
    {
        // A node's depth is one more than its deepest child's: in "a+b+c" the outer "+" is two
        // deep.
        for (const TNodePtr& child : Node.Children)
            Node.Depth = std::max(Node.Depth, child->Depth + 1);
        if (Node.Depth > MaxExpressionDepth)
            throw ELanguageError("the expression is more than " + std::to_string(MaxExpressionDepth) +
                                     " operations deep",
                                 Node.Column);
    }
    static TNodePtr Join(TNodeKind Kind, char Op, TNodePtr Left, TNodePtr Right)
    {
        TNodePtr node = MakeNode(Kind, Left->Column);
        node->Op = Op;
        // A postfix node has no right child, so it ends where its operand ends until the caller
        // sets its end column.
        node->EndColumn = Right ? Right->EndColumn : Left->EndColumn;
        node->Children.push_back(std::move(Left));
        if (Right)
            node->Children.push_back(std::move(Right));
        Finish(*node);
        return node;
    }

    TNodePtr Expression()
    {
        TNodePtr left = Product();
        // The loop builds left to right, so "a-b-c" is (a-b)-c; it stops at a sign that starts a
        // new bracket element.
        while ((Peek().Kind == TTokenKind::Plus || Peek().Kind == TTokenKind::Minus) && !SignStartsElement()) {
            const char op = Next().Kind == TTokenKind::Plus ? '+' : '-';
            left = Join(TNodeKind::Binary, op, std::move(left), Product());
        }
        return left;
    }

    TNodePtr Product()
    {
        TNodePtr left = Unary();
        while (true) {
            char op = 0;
            switch (Peek().Kind) {
            case TTokenKind::Star: op = '*'; break;
            case TTokenKind::Slash: op = '/'; break;
            case TTokenKind::Backslash: op = '\\'; break;
            default: return left;
            }
            Next();
            // "*", "/" and "\" bind at one level from the left: "a/b*c" is (a/b)*c.
            left = Join(TNodeKind::Binary, op, std::move(left), Unary());
        }
    }

    // Signs in front of an operand; an exponent may carry its own (2^-1).
    TNodePtr Signed(bool Exponent)
    {
        const TToken& sign = Peek();
        if (sign.Kind != TTokenKind::Plus && sign.Kind != TTokenKind::Minus)
            return Exponent ? Primary() : Postfix();
        // Each sign is one nesting level, so a long run such as "----a" is held to MaxNesting.
        const TLevel level(*this, sign.Column);
        const int column = sign.Column;
        const bool negate = Next().Kind == TTokenKind::Minus;
        TNodePtr operand = Signed(Exponent);
        // A "+" adds no node; the operand only takes the sign's column so its text includes the
        // sign.
        if (!negate) {
            operand->Column = column;
            return operand;
        }
        // The negation wraps a whole Postfix, so "-a^2" is -(a^2).
        TNodePtr node = MakeNode(TNodeKind::Negate, column);
        node->EndColumn = operand->EndColumn;
        node->Children.push_back(std::move(operand));
        Finish(*node);
        return node;
    }

    TNodePtr Unary() { return Signed(false); }

    // ^ and ' at one level, from the left: A^2' is (A^2)', A'^2 is (A')^2.
    TNodePtr Postfix()
    {
        TNodePtr left = Primary();
        while (true) {
            const TToken& token = Peek();
            if (token.Kind == TTokenKind::Quote) {
                // Stored as one past the quote, so the transpose's text ends after it.
                const int end = token.Column + 1;
                Next();
                left = Join(TNodeKind::Transpose, '\'', std::move(left), nullptr);
                left->EndColumn = end;
            } else if (token.Kind == TTokenKind::Caret) {
                Next();
                // The exponent is only a signed primary and the loop goes on, so "2^3^2" is
                // (2^3)^2 and "A^-1" is accepted.
                left = Join(TNodeKind::Power, '^', std::move(left), Signed(true));
            } else {
                return left;
            }
        }
    }

    TNodePtr Primary()
    {
        const TToken& token = Peek();
        switch (token.Kind) {
        case TTokenKind::Number: {
            TNodePtr node = MakeNode(TNodeKind::Number, token.Column);
            node->Number = token.Number;
            // One past the number's last character, from the token's length.
            node->EndColumn = token.Column + token.Length;
            Next();
            return node;
        }
        case TTokenKind::Name: return NameOrCall();
        case TTokenKind::LeftParen: {
            const TLevel level(*this, token.Column);
            const int column = Next().Column;
            // Inside parentheses, blanks lose their bracket meaning until the matching ")".
            FContext.push_back(false);
            TNodePtr inner = Expression();
            const int end = Expect(TTokenKind::RightParen).Column + 1;
            FContext.pop_back();
            // The parentheses belong to the operand's text.
            inner->Column = column;
            inner->EndColumn = end;
            return inner;
        }
        case TTokenKind::LeftBracket: return MatrixLiteral();
        default: throw ELanguageError(Unexpected(token), token.Column);
        }
    }

    TNodePtr NameOrCall()
    {
        const TToken& name = Next();
        TNodePtr node = MakeNode(TNodeKind::Name, name.Column);
        node->Name = name.Name;
        node->EndColumn = name.Column + name.Length;
        // Inside brackets "a (1)" is two elements.
        if (Peek().Kind != TTokenKind::LeftParen || (InBrackets() && Peek().BlankBefore))
            return node;
        const TLevel level(*this, Peek().Column);
        Next();
        node->Kind = TNodeKind::Call;
        FContext.push_back(false);
        if (Peek().Kind != TTokenKind::RightParen) {
            while (true) {
                // A bare ":" is taken as an argument only when "," or ")" follows it, as in
                // "A(:,2)"; "A()" gives a call with no arguments.
                if (Peek().Kind == TTokenKind::Colon &&
                    (Peek(1).Kind == TTokenKind::Comma || Peek(1).Kind == TTokenKind::RightParen)) {
                    TNodePtr colon = MakeNode(TNodeKind::Colon, Peek().Column);
                    colon->EndColumn = Next().Column + 1;
                    node->Children.push_back(std::move(colon));
                } else {
                    node->Children.push_back(Expression());
                }
                if (Peek().Kind != TTokenKind::Comma)
                    break;
                Next();
            }
        }
        if (Peek().Kind != TTokenKind::RightParen)
            throw ELanguageError("')' expected", Peek().Column);
        node->EndColumn = Next().Column + 1;
        FContext.pop_back();
        Finish(*node);
        return node;
    }

    bool StartsElement(const TToken& Token) const
    {
        switch (Token.Kind) {
        case TTokenKind::Number:
        case TTokenKind::Name:
        case TTokenKind::LeftParen:
        case TTokenKind::LeftBracket:
        case TTokenKind::Plus:
        case TTokenKind::Minus: return true;
        default: return false;
        }
    }

    TNodePtr MatrixLiteral()
    {
        const TLevel level(*this, Peek().Column);
        TNodePtr node = MakeNode(TNodeKind::Matrix, Next().Column);
        FContext.push_back(true);
        // Elements in the row being read; endRow records it only when it is nonzero, so "[1 2;;3
        // 4]" has two rows and "[]" none. Row lengths are not compared here.
        int inRow = 0;
        auto endRow = [&] {
            if (inRow > 0)
                node->RowSizes.push_back(inRow);
            inRow = 0;
        };
        while (true) {
            const TToken& token = Peek();
            if (token.Kind == TTokenKind::RightBracket) {
                node->EndColumn = Next().Column + 1;
                break;
            }
            if (token.Kind == TTokenKind::Semicolon || token.Kind == TTokenKind::Newline) {
                Next();
                endRow();
                continue;
            }
            // A comma must follow an element and be followed by one: "[1,]" and "[,1]" both err.
            if (token.Kind == TTokenKind::Comma && inRow > 0) {
                Next();
                if (!StartsElement(Peek()))
                    throw ELanguageError("an element expected", Peek().Column);
                node->Children.push_back(Expression());
                ++inRow;
                continue;
            }
            if (token.Kind == TTokenKind::End)
                throw ELanguageError("']' expected", token.Column);
            // Without a comma, a later element in a row must have a blank before it unless it is a
            // sign, so "[1 2]" is accepted but "[1(2)]" errs.
            if (!StartsElement(token) || (inRow > 0 && !token.BlankBefore && token.Kind != TTokenKind::Minus &&
                                          token.Kind != TTokenKind::Plus))
                throw ELanguageError(inRow > 0 ? "',', ';' or ']' expected" : Unexpected(token), token.Column);
            node->Children.push_back(Expression());
            ++inRow;
        }
        // The last row has no separator after it and is closed here.
        endRow();
        FContext.pop_back();
        Finish(*node);
        return node;
    }

    std::vector<TToken> FTokens;
    std::size_t FPosition = 0;
    int FDepth = 0;
    // Pushed on entering a bracket or parenthesis and popped on leaving it.
    std::vector<bool> FContext;  // per open bracket or parenthesis: whether it is a bracket
};

}  // namespace

// Either returns every statement of the line or throws ELanguageError.
std::vector<TStatement> Parse(std::string_view Line)
{
    TParser parser(Line);
    return parser.Statements();
}

bool InsideBrackets(std::string_view Text)
{
    // Counts "[" against "]" outside comments, which end at each line break: "[1 2" gives true and
    // "[1 2]" false. Order is not checked, so "][" gives false.
    int open = 0;
    bool comment = false;
    for (char c : Text) {
        if (c == '\n')
            comment = false;
        else if (comment)
            continue;
        else if (c == '%' || c == '#')
            comment = true;
        else if (c == '[')
            ++open;
        else if (c == ']')
            --open;
    }
    return open > 0;
}

}  // namespace Language
