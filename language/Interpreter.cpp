/*
 * Runs one typed line of the matrix language: a TLineRun evaluates the parsed statements,
 * resolving names first through its pending changes and then through the workspace. Workspace
 * changes, output and the new current matrix are held in the run, and TInterpreter::Run applies
 * them only after every statement succeeds, so a failing line changes neither. Arithmetic goes
 * through a TRoute, which picks the exact or the decimal route; named functions are found in the
 * Functions table and called through member pointers. Run snapshots the engine's fields and
 * restores them on every exit, then writes any new current matrix back into the engine.
 */
#include "Interpreter.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <map>
#include <new>

#include "ExactRoute.h"
#include "ExactRounding.h"
#include "ExactText.h"
#include "Limits.h"
#include "Operations.h"
#include "Syntax.h"

using namespace Kelvor;

namespace Language {

namespace {

// Eigenvalue parts below this magnitude are treated as zero: a small real part is shown as 0, and
// only an imaginary part at or above it makes a root complex.
constexpr long double TinyEigenPart = 1e-8L;

// Short number text for messages, independent of the locale.
std::string NumberText(long double X)
{
    char buffer[64];
    // General format with six significant digits; a failed conversion yields "?" instead of
    // throwing.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, X, std::chars_format::general, 6);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

bool IsWhole(long double X)
{
    // Infinity and NaN are never whole, so they fail every index, count and exponent check that
    // uses this.
    return std::isfinite(X) && X == std::trunc(X);
}

std::string Plural(int n, const char* word)
{
    // Adds "s" for every count but exactly one: Plural(1, "row") is "1 row", and Plural(3, "row")
    // is "3 rows".
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Declared ahead so that TCompute can name TLineRun's member functions before the class is
// defined.
class TLineRun;
using TCompute = TValue (TLineRun::*)(const TNode& Call, const std::vector<TValue>& Args);

// One entry of the function table: Arguments checks the argument count against MinArgs and MaxArgs
// before Compute runs, and Usage appears in error messages.
struct TFunction {
    const char* Name;
    int MinArgs;
    int MaxArgs;
    TCompute Compute;
    const char* Usage;
};

// Declared ahead because TLineRun's members look up functions before the table is defined.
const TFunction* FindFunction(const std::string& Name);

// One line's run: the statements' changes to the workspace and their output
// are held back until every statement has run.
class TLineRun {
public:
    // All statements of one line share this run, and Fractions stays fixed for the whole line.
    TLineRun(TKelvor& Engine, const TWorkspace& Workspace, std::string_view Line, TInterpreter::TDraw& Draw,
             bool Fractions)
        : FOps(Engine), FRoute(FOps, Fractions), FWorkspace(Workspace), FLine(Line), FDraw(Draw)
    {
    }

    // Set by a bare clear: from then on the workspace is hidden, and only Changes count.
    bool ClearAll = false;
    // Pending assignments by name; nullopt marks a name cleared earlier in this line.
    std::map<std::string, std::optional<TValue>> Changes;
    // Deferred writes, replayed on the host's output only when the whole line succeeds.
    std::vector<std::function<void(TOutput&)>> Outputs;
    // The last non-scalar value shown or assigned, even silently; Run makes it the engine's
    // current matrix.
    std::optional<TValue> Current;

    void Execute(const TStatement& S)
    {
        // Decimal input is noted per statement, so each statement starts with the flag off.
        FRoute.Reset();
        switch (S.Kind) {
        case TStatementKind::Command: Command(S); break;
        case TStatementKind::Assign: {
            // Top returns nullopt for lu, qr, and eig with complex roots; assigning any of those
            // is refused, naming the expression.
            std::optional<TValue> value = Top(*S.Value, S.Silent);
            if (!value)
                throw ELanguageError(Describe(*S.Value) + " has no value to assign");
            Assign(S.Names[0], std::move(*value), S.Silent);
            break;
        }
        case TStatementKind::IndexAssign: IndexAssign(S); break;
        case TStatementKind::MultiAssign: MultiAssign(S); break;
        case TStatementKind::Expression: {
            const TNode& node = *S.Value;
            // A name typed alone, not "+k" nor "(k)".
            const bool alone = node.Kind == TNodeKind::Name &&
                               node.EndColumn - node.Column == static_cast<int>(node.Name.size());
            // A known name typed alone is shown under its own name, and ans is left as it was. Any
            // other expression that yields a value is assigned to ans.
            if (alone && Lookup(node.Name)) {
                const TValue value = *Lookup(node.Name);
                Show(node.Name, value, S.Silent);
                break;
            }
            std::optional<TValue> value = Top(node, S.Silent);
            if (value)
                Assign("ans", std::move(*value), S.Silent);
            break;
        }
        }
    }

    // Functions; each takes its arguments evaluated and checked for count.
    TValue Det(const TNode& C, const std::vector<TValue>& A) { return FRoute.Determinant(Square(C, A[0])); }
    TValue Rank(const TNode&, const std::vector<TValue>& A) { return FRoute.Rank(A[0]); }
    TValue Trace(const TNode& C, const std::vector<TValue>& A) { return FRoute.Trace(Square(C, A[0])); }
    TValue Inv(const TNode& C, const std::vector<TValue>& A)
    {
        const TValue& a = Square(C, A[0]);
        // The exact inverse works to every order.
        if (!TakesExactRoute(FRoute.Fractions(), {&a}))
            UpToOrder(C, a, WorkingOrder);
        return FRoute.Inverse(a);
    }
    TValue Adj(const TNode& C, const std::vector<TValue>& A) { return FRoute.Adjoint(Square(C, A[0])); }
    TValue TransposeOf(const TNode&, const std::vector<TValue>& A) { return FRoute.Transpose(A[0]); }
    TValue GaussOf(const TNode&, const std::vector<TValue>& A) { return FRoute.Gauss(A[0]); }
    TValue HermiteOf(const TNode&, const std::vector<TValue>& A) { return FRoute.Hermite(A[0]); }
    TValue DecimalOf(const TNode&, const std::vector<TValue>& A) { return Decimal(A[0]); }
    // Reached only when lu or qr is evaluated inside a larger expression; Top and MultiAssign
    // handle them at the head of a statement without calling these.
    TValue Lu(const TNode& C, const std::vector<TValue>&)
    {
        throw ELanguageError(Describe(C) + " has two values: write [L, U] = " + Describe(C));
    }
    TValue Qr(const TNode& C, const std::vector<TValue>&)
    {
        throw ELanguageError(Describe(C) + " has two values: write [Q, R] = " + Describe(C));
    }
    TValue SolveOf(const TNode& C, const std::vector<TValue>& A) { return Solve(C, A[0], A[1]); }
    TValue Charpoly(const TNode& C, const std::vector<TValue>& A) { return Coefficients(C, A[0]); }
    TValue Eig(const TNode& C, const std::vector<TValue>& A)
    {
        // Inside an expression eig shows nothing; it only yields the real eigenvalues as a column,
        // and complex ones make it an error.
        std::optional<TValue> value = RealEigenvalues(Eigenvalues(C, A[0]));
        if (!value)
            throw ELanguageError(Describe(C) + " has no value: the eigenvalues are not all real");
        return *value;
    }
    TValue Eigvec(const TNode& C, const std::vector<TValue>& A)
    {
        // The matrix must be square and no larger than WorkingOrder, checked in that order.
        return FRoute.Eigenvectors(UpToOrder(C, Square(C, A[0]), WorkingOrder));
    }
    // The long double norm becomes a decimal scalar with no exact form.
    TValue Norm(const TNode& C, const std::vector<TValue>& A) { return Scalar(FRoute.Norm(Vector(C, 0, A[0]))); }
    TValue Dot(const TNode& C, const std::vector<TValue>& A)
    {
        const TValue& u = Vector(C, 0, A[0]);
        const TValue& v = Vector(C, 1, A[1]);
        // Both arguments must be vectors with equal counts, but a row may meet a column.
        if (u.Count() != v.Count())
            throw ELanguageError(Arg(C, 0) + " has " + Plural(u.Count(), "element") + " and " + Arg(C, 1) +
                                 " has " + std::to_string(v.Count()) + ": dot needs equal lengths");
        return FRoute.Dot(u, v);
    }
    TValue Cross(const TNode& C, const std::vector<TValue>& A)
    {
        // Each argument must be a vector of exactly 3 elements; FRoute.Cross takes the result's
        // orientation from the first.
        for (int k = 0; k < 2; ++k)
            if (!A[k].IsVector() || A[k].Count() != 3)
                throw ELanguageError(Arg(C, k) + " is " + A[k].SizeText() + ": cross needs two vectors of 3");
        return FRoute.Cross(A[0], A[1]);
    }
    // The special matrices in the engine's digits, exact beside them.
    TValue Eye(const TNode& C, const std::vector<TValue>& A) { return WithOwnExactForm(FOps.Identity(Count(C, 0, A[0]))); }
    TValue Hilb(const TNode& C, const std::vector<TValue>& A)
    {
        const int n = Count(C, 0, A[0]);
        // The engine builds the decimal Hilbert matrix; the exact one of the same order is
        // attached beside it and marked in range.
        TValue h = FOps.Hilbert(n);
        h.Exact = std::make_shared<const TExactForm>(TExactForm{Exact::HilbertMatrix(n), true});
        return h;
    }
    // Exact for integer nodes given exactly.
    TValue Vander(const TNode& C, const std::vector<TValue>& A)
    {
        const TValue& v = Vector(C, 0, A[0]);
        std::vector<long double> nodes;
        Exact::TRationalVector exactNodes;
        // This stays true only while every node read so far is an exact integer; once it turns
        // false, no more exact nodes are collected and the result carries no exact form. Nodes [1
        // 2 3] get the exact Vandermonde matrix; nodes [1 0.5] do not.
        bool integers = static_cast<bool>(v.Exact);
        for (int k = 1; k <= v.Count(); ++k) {
            nodes.push_back(v.At(k));
            if (integers) {
                const int i = (k - 1) % v.Rows() + 1;
                const int j = (k - 1) / v.Rows() + 1;
                exactNodes.push_back(v.Exact->Matrix.Get(i, j));
                integers = exactNodes.back().IsInteger();
            }
        }
        TValue result = FOps.Vandermonde(nodes);
        if (integers)
            result.Exact =
                std::make_shared<const TExactForm>(TExactForm{Exact::VandermondeMatrix(exactNodes), true});
        return result;
    }
    TValue Zeros(const TNode& C, const std::vector<TValue>& A) { return Filled(C, A, 0); }
    TValue Ones(const TNode& C, const std::vector<TValue>& A) { return Filled(C, A, 1); }
    TValue Rand(const TNode& C, const std::vector<TValue>& A)
    {
        TValue v = Filled(C, A, 0);
        for (int i = 1; i <= v.Rows(); ++i)
            for (int j = 1; j <= v.Cols(); ++j) {
                const int digit = FDraw(10);
                // A digit from 0 to 9 is required; a host-supplied source that returns anything
                // else is refused, and the message shows the value it drew.
                if (digit < 0 || digit > 9)
                    throw ELanguageError("the random source drew " + std::to_string(digit) + " for a digit");
                v(i, j) = static_cast<long double>(digit);
            }
        // Random digits are whole numbers, so their exact form is built from their own elements.
        return WithOwnExactForm(std::move(v));
    }
    TValue Size(const TNode&, const std::vector<TValue>& A)
    {
        // The size as a 1 x 2 exact value: a 3 x 4 matrix gives [3 4].
        TValue v(1, 2);
        v(1, 1) = static_cast<long double>(A[0].Rows());
        v(1, 2) = static_cast<long double>(A[0].Cols());
        return WithOwnExactForm(std::move(v));
    }
    TValue RowsOf(const TNode&, const std::vector<TValue>& A) { return ExactScalar(A[0].Rows()); }
    TValue ColsOf(const TNode&, const std::vector<TValue>& A) { return ExactScalar(A[0].Cols()); }

private:
    static TValue Scalar(long double X) { return TValue::Scalar(X); }

    // --- Names ---------------------------------------------------------------

    const TValue* Lookup(const std::string& Name) const
    {
        // A pending change wins over the workspace: a cleared name reads as absent, and an
        // assigned one as its new value. With no pending change, a bare clear hides every stored
        // name.
        const auto change = Changes.find(Name);
        if (change != Changes.end())
            return change->second ? &*change->second : nullptr;
        return ClearAll ? nullptr : FWorkspace.Find(Name);
    }

    std::size_t NameCount() const
    {
        std::size_t count = ClearAll ? 0 : FWorkspace.Size();
        // Each change adjusts the stored count: a new name adds 1, a cleared stored name subtracts
        // 1, and a reassigned stored name adds and subtracts 1. With 5 stored names, assigning a
        // new x and clearing a stored y leaves 5 + 1 - 1 = 5.
        for (const auto& [name, value] : Changes) {
            const bool before = !ClearAll && FWorkspace.Contains(name);
            count += (value ? 1 : 0) - (before ? 1 : 0);
        }
        return count;
    }

    void Assign(const std::string& Name, TValue Value, bool Silent)
    {
        if (TInterpreter::IsReserved(Name))
            throw ELanguageError("'" + Name + "' is a function or command and cannot be assigned");
        // The limit applies only to names not yet known, so reassigning an existing name is never
        // refused by it.
        if (!Lookup(Name) && NameCount() >= MaxNames)
            throw ELanguageError("the workspace holds at most " + std::to_string(MaxNames) + " names");
        // Show runs before the change is recorded, so Current and the output follow the order of
        // assignments.
        Show(Name, Value, Silent);
        Changes.insert_or_assign(Name, std::move(Value));
    }

    void Show(const std::string& Name, const TValue& Value, bool Silent)
    {
        // Scalars never become the current matrix; non-scalars do, even when Silent.
        if (!Value.IsScalar())
            Current = Value;
        if (Silent)
            return;
        // Exact scalars are written in their exact form, other scalars as a number, and matrices
        // whole; each closure holds its own copy of what it writes.
        if (Value.IsScalar() && Value.Exact)
            Outputs.push_back([Name, Value](TOutput& o) { o.ExactScalarResult(Name, Value); });
        else if (Value.IsScalar())
            Outputs.push_back([Name, x = Value.ScalarValue()](TOutput& o) { o.ScalarResult(Name, x); });
        else
            Outputs.push_back([Name, Value](TOutput& o) { o.MatrixResult(Name, Value); });
        // The decimal-input note follows only results that are written.
        NoteDecimalInput();
    }

    // Under a result that a rational command computed from inexact values
    // with Fractions on.
    void NoteDecimalInput()
    {
        if (FRoute.DecimalInput())
            Text("(decimal input: decimal result)");
    }

    void Text(const std::string& Line)
    {
        Outputs.push_back([Line](TOutput& o) { o.TextLine(Line); });
    }

    // --- Statements -------------------------------------------------------

    void Command(const TStatement& S)
    {
        if (S.Command == "help") {
            for (const std::string& line : TInterpreter::HelpLines())
                Text(line);
        } else if (S.Command == "who") {
            // who lists the workspace as this line has changed it so far; the map sorts the
            // entries by name, and each entry is formatted with the line's Fractions setting.
            std::map<std::string, std::string> entries;
            if (!ClearAll)
                for (const std::string& name : FWorkspace.Names())
                    entries[name] = TWorkspace::Entry(name, *FWorkspace.Find(name), FRoute.Fractions());
            for (const auto& [name, value] : Changes) {
                if (value)
                    entries[name] = TWorkspace::Entry(name, *value, FRoute.Fractions());
                else
                    entries.erase(name);
            }
            if (entries.empty())
                Text("No names are defined.");
            for (const auto& [name, entry] : entries)
                Text(entry);
        } else if (S.Names.empty()) {
            // A bare clear also drops earlier pending changes, so "x = 1, clear" leaves no names
            // defined.
            ClearAll = true;
            Changes.clear();
        } else {
            // Each name must exist at this point of the line; an unknown name aborts the whole
            // line, even after earlier names were marked.
            for (const std::string& name : S.Names) {
                if (!Lookup(name))
                    throw ELanguageError("unknown name '" + name + "'");
                Changes.insert_or_assign(name, std::nullopt);
            }
        }
    }

    // The statement's whole expression: the functions that write the menu's
    // lines do so here, and lu, qr and eig of complex roots have no value.
    std::optional<TValue> Top(const TNode& Node, bool Silent)
    {
        // A call whose name is a known workspace name is indexing, not a function, so it is
        // evaluated normally.
        if (Node.Kind != TNodeKind::Call || Lookup(Node.Name))
            return Eval(Node);
        const std::string& name = Node.Name;
        // At the head of a statement lu and qr write their two factors and yield no value, so
        // nothing is assigned to ans.
        if (name == "lu" || name == "qr") {
            const auto factors = Factors(Node);
            if (!Silent)
                Outputs.push_back([lu = name == "lu", factors](TOutput& o) {
                    o.Factors(lu ? TFactorization::LU : TFactorization::QR, factors.first, factors.second);
                });
            if (!Silent)
                NoteDecimalInput();
            return std::nullopt;
        }
        if (name == "charpoly") {
            // The coefficient row is written as an equation, exact or decimal according to its
            // form, and is also returned; the decimal list skips the leading 1 in column 1.
            const TValue row = Coefficients(Node, OneArgument(Node));
            if (!Silent) {
                if (row.Exact) {
                    Outputs.push_back([row](TOutput& o) { o.ExactCharacteristicEquation(row); });
                } else {
                    std::vector<long double> c;
                    for (int k = 2; k <= row.Cols(); ++k)
                        c.push_back(row(1, k));
                    Outputs.push_back([c](TOutput& o) { o.CharacteristicEquation(c); });
                }
                NoteDecimalInput();
            }
            return row;
        }
        if (name == "eig") {
            // Eigenvalues are written whether or not they are real; only an all-real set yields a
            // value.
            const std::vector<TShownEigenvalue> shown = Eigenvalues(Node, OneArgument(Node));
            if (!Silent)
                Outputs.push_back([shown](TOutput& o) { o.Eigenvalues(shown); });
            std::optional<TValue> value = RealEigenvalues(shown);
            if (!value && !Silent)
                Text(Describe(Node) + " has no value: the eigenvalues are not all real.");
            return value;
        }
        return Eval(Node);
    }

    void MultiAssign(const TStatement& S)
    {
        const TNode& node = *S.Value;
        const bool factors =
            node.Kind == TNodeKind::Call && !Lookup(node.Name) && (node.Name == "lu" || node.Name == "qr");
        // Both conditions must hold: exactly two names, and a call to lu or qr that no workspace
        // name shadows.
        if (!factors || S.Names.size() != 2)
            throw ELanguageError("only [L, U] = lu(A) and [Q, R] = qr(A) assign two names at once");
        auto [first, second] = Factors(node);
        // A copy is kept because first is moved into the pending change before Current is set.
        TValue current = first;
        Assign(S.Names[0], std::move(first), S.Silent);
        Assign(S.Names[1], std::move(second), S.Silent);
        // The first factor becomes the current matrix, as the menu's
        // commands leave it.
        Current = std::move(current);
    }

    std::pair<TValue, TValue> Factors(const TNode& Call)
    {
        const TValue& a = OneArgument(Call);
        // Only lu requires a square matrix; qr takes A as it is.
        if (Call.Name == "lu")
            return FRoute.LU(Square(Call, a));
        return FRoute.QR(a);
    }

    const TValue& OneArgument(const TNode& Call)
    {
        // Kept in FArguments so the returned reference outlives this call; the next call replaces
        // them. Called only with names from the table, so FindFunction finds an entry.
        FArguments = Arguments(Call, *FindFunction(Call.Name));
        return FArguments[0];
    }

    void IndexAssign(const TStatement& S)
    {
        const TNode& target = *S.Target;
        const TValue* found = Lookup(target.Name);
        // An unknown target is refused, because indexing cannot create a name.
        if (!found) {
            if (TInterpreter::IsReserved(target.Name))
                throw ELanguageError("'" + target.Name + "' is a function or command and cannot be assigned");
            throw ELanguageError("unknown name '" + target.Name + "'");
        }
        // The work is done on a copy, so the stored matrix changes only through Assign, and only
        // if the line completes.
        TValue matrix = *found;
        const TValue value = Eval(*S.Value);
        const auto [rows, cols] = Selection(target, matrix);
        const int count = static_cast<int>(rows.size() * cols.size());
        // A scalar fills every selected element. Otherwise the element counts must match, whatever
        // the shape: a 1 x 3 value can fill A(:, 2) of a 3 x 3 A.
        if (!value.IsScalar() && value.Count() != count)
            throw ELanguageError(Describe(*S.Value) + " is " + value.SizeText() + ": " + Describe(target) +
                                 " takes a scalar or " + Plural(count, "element"));
        // Both exact: the exact elements follow the decimal ones.
        std::optional<Exact::TRationalMatrix> exact;
        // If either side lacks an exact form, the result keeps none.
        if (matrix.Exact && value.Exact)
            exact = matrix.Exact->Matrix;
        int k = 0;
        // Elements in column order, as a vector lists them.
        for (int j : cols)
            for (int i : rows) {
                ++k;
                matrix(i, j) = value.IsScalar() ? value(1, 1) : value.At(k);
                if (exact)
                    exact->Set(i, j, ExactAt(value, value.IsScalar() ? 1 : k));
            }
        if (exact)
            matrix.Exact = std::make_shared<const TExactForm>(TExactForm{std::move(*exact), true});
        Assign(target.Name, std::move(matrix), S.Silent);
    }

    // --- Expressions ------------------------------------------------------

    // The operand as the line wrote it, or a shortened form.
    std::string Describe(const TNode& Node) const
    {
        // A name is given as itself. Anything else is cut from the line by its columns, with
        // newlines turned into spaces; text over 40 characters is cut to 37 plus "...", so 50
        // characters become 40.
        if (Node.Kind == TNodeKind::Name)
            return Node.Name;
        // Columns are clamped, so odd columns give a short or empty text instead of a substr
        // beyond the line.
        const auto start = static_cast<std::size_t>(std::max(Node.Column - 1, 0));
        const auto length = static_cast<std::size_t>(std::max(Node.EndColumn - Node.Column, 0));
        std::string text(FLine.substr(std::min(start, FLine.size()), length));
        std::replace(text.begin(), text.end(), '\n', ' ');
        if (text.size() > 40)
            text = text.substr(0, 37) + "...";
        return text;
    }

    std::string Arg(const TNode& Call, int k) const
    {
        return Describe(*Call.Children[static_cast<std::size_t>(k)]);
    }

    TValue Eval(const TNode& Node)
    {
        switch (Node.Kind) {
        case TNodeKind::Number: return Number(Node);
        case TNodeKind::Name: {
            if (const TValue* value = Lookup(Node.Name))
                return *value;
            if (FindFunction(Node.Name))
                throw ELanguageError("'" + Node.Name + "' is a function: write " + FindFunction(Node.Name)->Usage);
            throw ELanguageError("unknown name '" + Node.Name + "'");
        }
        case TNodeKind::Colon: throw ELanguageError("':' stands only for a whole index", Node.Column);
        case TNodeKind::Call: return Call(Node);
        case TNodeKind::Matrix: return Concatenate(Node);
        // Unary minus multiplies by an exact -1, so an exact operand stays exact.
        case TNodeKind::Negate: return FRoute.ScalarMultiply(ExactScalar(-1), Eval(*Node.Children[0]));
        case TNodeKind::Transpose: return FRoute.Transpose(Eval(*Node.Children[0]));
        case TNodeKind::Power: return Power(Node);
        case TNodeKind::Binary: return Binary(Node);
        }
        return TValue();
    }

    std::string Sizes(const TNode& L, const TValue& A, const TNode& R, const TValue& B) const
    {
        return Describe(L) + " is " + A.SizeText() + " and " + Describe(R) + " is " + B.SizeText();
    }

    TValue Binary(const TNode& Node)
    {
        const TNode& l = *Node.Children[0];
        const TNode& r = *Node.Children[1];
        // Both sides are evaluated, left first, before any size check.
        const TValue a = Eval(l);
        const TValue b = Eval(r);
        switch (Node.Op) {
        case '+':
        case '-':
            if (a.Rows() != b.Rows() || a.Cols() != b.Cols())
                throw ELanguageError(Sizes(l, a, r, b) + ": " + Node.Op + " needs equal sizes");
            return Node.Op == '+' ? FRoute.Add(a, b) : FRoute.Subtract(a, b);
        case '*':
            // A scalar on either side scales the other, so two scalars also go through
            // ScalarMultiply, not Multiply.
            if (a.IsScalar())
                return FRoute.ScalarMultiply(a, b);
            if (b.IsScalar())
                return FRoute.ScalarMultiply(b, a);
            if (a.Cols() != b.Rows())
                throw ELanguageError(Sizes(l, a, r, b) + ": * needs as many columns on the left as rows on "
                                                         "the right");
            return FRoute.Multiply(a, b);
        case '/': return Divide(l, a, r, b);
        // Every remaining operator goes to Solve with both operand nodes, so its messages quote
        // the operands as typed.
        default: return Solve(Node, a, b, &l, &r);
        }
    }

    TValue Divide(const TNode& L, const TValue& A, const TNode& R, const TValue& B)
    {
        if (!B.IsScalar())
            throw ELanguageError(Describe(R) + " is " + B.SizeText() + ": / divides by a scalar only");
        // An exact divisor is zero only when it is exactly zero.
        if (B.Exact ? B.Exact->Matrix.Get(1, 1).IsZero() : B.ScalarValue() == 0.0L)
            throw ELanguageError("division by zero in " + Describe(L) + " / " + Describe(R));
        return FRoute.Divide(A, B);
    }

    // A \ b and solve(A, b): the augmented system [A | b], least squares
    // when A has more rows than columns, as Sys. of equations solves it.
    TValue Solve(const TNode& Node, const TValue& A, const TValue& B, const TNode* L = nullptr,
                 const TNode* R = nullptr)
    {
        const std::string a = L ? Describe(*L) : Arg(Node, 0);
        const std::string b = R ? Describe(*R) : Arg(Node, 1);
        // b must be a single column with A's row count; for a 3 x 2 A, b is 3 x 1.
        if (B.Cols() != 1 || B.Rows() != A.Rows())
            throw ELanguageError(a + " is " + A.SizeText() + " and " + b + " is " + B.SizeText() +
                                 ": the right-hand side must be one column of " + Plural(A.Rows(), "row"));
        // The augmented matrix adds one column, so A may have at most MaxDimension - 1 columns to
        // keep [A | b] within MaxDimension.
        if (A.Cols() > MaxDimension - 1)
            throw ELanguageError(a + " is " + A.SizeText() + ": a system is solved to " +
                                 std::to_string(MaxDimension - 1) + " unknowns");
        if (A.Rows() < A.Cols())
            throw ELanguageError(a + " is " + A.SizeText() + ": a system needs at least as many equations as "
                                                             "unknowns");
        TValue augmented(A.Rows(), A.Cols() + 1);
        std::optional<Exact::TRationalMatrix> exact;
        // The augmented matrix is exact only when both A and b are, and it is in range only when
        // both are.
        if (A.Exact && B.Exact)
            exact.emplace(A.Rows(), A.Cols() + 1);
        for (int i = 1; i <= A.Rows(); ++i) {
            for (int j = 1; j <= A.Cols() + 1; ++j) {
                const bool right = j > A.Cols();
                augmented(i, j) = right ? B(i, 1) : A(i, j);
                if (exact)
                    exact->Set(i, j, right ? B.Exact->Matrix.Get(i, 1) : A.Exact->Matrix.Get(i, j));
            }
        }
        if (exact)
            augmented.Exact = std::make_shared<const TExactForm>(TExactForm{std::move(*exact), A.Exact->InRange && B.Exact->InRange});
        return FRoute.Solve(augmented);
    }

    TValue Power(const TNode& Node)
    {
        const TNode& l = *Node.Children[0];
        const TNode& r = *Node.Children[1];
        const TValue a = Eval(l);
        const TValue e = Eval(r);
        if (!e.IsScalar())
            throw ELanguageError(Describe(r) + " is " + e.SizeText() + ": an exponent is a scalar");
        const long double x = e.ScalarValue();
        if (a.IsScalar()) {
            // The exact scalar route needs a whole exponent within MaxMatrixExponent, with base
            // and exponent both exact; 2^10 stays exact, while 2^0.5 goes to ScalarPower.
            const bool whole = IsWhole(x) && std::fabs(x) <= MaxMatrixExponent;
            if (whole && TakesExactRoute(FRoute.Fractions(), {&a, &e})) {
                // Zero to a negative power is refused before the exact route, with a message that
                // names the whole expression.
                if (a.Exact->Matrix.Get(1, 1).IsZero() && x < 0)
                    throw ELanguageError("division by zero in " + Describe(Node));
                return FRoute.Power(a, static_cast<int>(x));
            }
            // An exact base falling back to decimals must have a six-byte form; an out-of-range
            // base raises the engine's overflow.
            RequireDecimalForm(a);
            return ScalarPower(Node, a.ScalarValue(), x);
        }
        if (a.Rows() != a.Cols())
            throw ELanguageError(Describe(l) + " is " + a.SizeText() + ": ^ needs a square matrix");
        if (!IsWhole(x) || std::fabs(x) > MaxMatrixExponent)
            throw ELanguageError(Describe(Node) + ": a matrix power needs a whole exponent "
                                 "from -" + std::to_string(MaxMatrixExponent) + " to " +
                                 std::to_string(MaxMatrixExponent));
        const int n = static_cast<int>(x);
        // A negative power is the power of the inverse, exact to every order.
        if (n < 0 && !TakesExactRoute(FRoute.Fractions(), {&a}))
            UpToOrder(l, a, WorkingOrder, "inv");
        return FRoute.Power(a, n);
    }

    // In extended precision, stored once: the engine has no real power.
    TValue ScalarPower(const TNode& Node, long double Base, long double Exponent)
    {
        // A negative base with a fractional exponent is refused first, then zero to a negative
        // power; (-8)^0.5 is refused, while (-8)^3 gives -512.
        if (Base < 0.0L && !IsWhole(Exponent))
            throw ELanguageError(Describe(Node) + ": a negative number to a fractional power has no real value");
        if (Base == 0.0L && Exponent < 0.0L)
            throw ELanguageError("division by zero in " + Describe(Node));
        // The result is a decimal scalar with no exact form, even when both operands were exact.
        return TValue::Scalar(std::pow(Base, Exponent));
    }

    TValue Concatenate(const TNode& Node)
    {
        if (Node.Children.empty())
            throw ELanguageError("[] is empty: a matrix has at least one element", Node.Column);
        std::vector<TValue> blocks;
        blocks.reserve(Node.Children.size());
        for (const TNodePtr& child : Node.Children)
            blocks.push_back(Eval(*child));
        // A single block is returned unchanged, exact form included.
        if (blocks.size() == 1)
            return blocks[0];
        // Each row of blocks: equal row counts; the rows: equal widths.
        int totalRows = 0;
        int width = -1;
        std::size_t first = 0;
        // RowSizes holds how many children each bracket row has: [A b; r] has sizes 2 and 1, so
        // blocks 0 and 1 share a row and block 2 forms the next.
        for (int size : Node.RowSizes) {
            const std::size_t end = first + static_cast<std::size_t>(size);
            int cols = 0;
            for (std::size_t k = first; k < end; ++k) {
                if (blocks[k].Rows() != blocks[first].Rows())
                    throw ELanguageError(Sizes(*Node.Children[first], blocks[first], *Node.Children[k], blocks[k]) +
                                         ": blocks side by side need equal row counts");
                cols += blocks[k].Cols();
            }
            // The first row sets the width, and each later row must match it.
            if (width >= 0 && cols != width)
                throw ELanguageError(Describe(Node) + ": row " + std::to_string(totalRows + 1) + " is " +
                                     Plural(cols, "column") + " wide and the rows above " +
                                     std::to_string(width) + ": rows need equal widths");
            width = cols;
            totalRows += blocks[first].Rows();
            first = end;
        }
        // Checked only after every row is measured, so the message gives the full size that was
        // asked for.
        if (totalRows > MaxDimension || width > MaxDimension)
            throw ELanguageError(Describe(Node) + " would be " + std::to_string(totalRows) + " x " +
                                 std::to_string(width) + ": a matrix has at most " +
                                 std::to_string(MaxDimension) + " rows and columns");
        TValue result(totalRows, width);
        // Exact when every block is.
        std::optional<Exact::TRationalMatrix> exact;
        if (std::all_of(blocks.begin(), blocks.end(), [](const TValue& b) { return b.Exact; }))
            exact.emplace(totalRows, width);
        // The second pass copies each block at row offset top and column offset left; in [A b]
        // with A 2 x 2, b starts at column 3.
        int top = 0;
        first = 0;
        for (int size : Node.RowSizes) {
            int left = 0;
            for (std::size_t k = first; k < first + static_cast<std::size_t>(size); ++k) {
                const TValue& b = blocks[k];
                for (int i = 1; i <= b.Rows(); ++i)
                    for (int j = 1; j <= b.Cols(); ++j) {
                        result(top + i, left + j) = b(i, j);
                        if (exact)
                            exact->Set(top + i, left + j, b.Exact->Matrix.Get(i, j));
                    }
                left += b.Cols();
            }
            top += blocks[first].Rows();
            first += static_cast<std::size_t>(size);
        }
        if (exact) {
            // The result's InRange is taken from the blocks' flags; the elements are not checked
            // again.
            const bool inRange = std::all_of(blocks.begin(), blocks.end(), [](const TValue& b) { return b.Exact->InRange; });
            result.Exact = std::make_shared<const TExactForm>(TExactForm{std::move(*exact), inRange});
        }
        return result;
    }

    // --- Indexing -----------------------------------------------------------

    int Index(const TNode& Node, int Bound, const std::string& Name, const TValue& Matrix)
    {
        const TValue v = Eval(Node);
        if (!v.IsScalar())
            throw ELanguageError(Describe(Node) + " is " + v.SizeText() + ": an index is a scalar");
        // The index must be a whole scalar from 1 to Bound; 2.5 and 0 are refused, each with its
        // own message.
        const long double x = v.ScalarValue();
        if (!IsWhole(x))
            throw ELanguageError("index " + NumberText(x) + " is not a whole number");
        if (x < 1 || x > Bound)
            throw ELanguageError("index " + NumberText(x) + " is out of bounds: " + Name + " is " +
                                 Matrix.SizeText());
        return static_cast<int>(x);
    }

    std::vector<int> Indices(const TNode& Node, int Bound, const std::string& Name, const TValue& Matrix)
    {
        std::vector<int> all;
        // A colon selects 1 to Bound in order; any other node selects the single index it
        // evaluates to.
        if (Node.Kind == TNodeKind::Colon) {
            for (int k = 1; k <= Bound; ++k)
                all.push_back(k);
            return all;
        }
        all.push_back(Index(Node, Bound, Name, Matrix));
        return all;
    }

    // The rows and columns that Name(...) selects: (i, j), (i, :), (:, j),
    // (k) of a vector, (:) of all.
    std::pair<std::vector<int>, std::vector<int>> Selection(const TNode& Call, const TValue& M)
    {
        const std::string& name = Call.Name;
        // Two arguments select rows and columns independently; one argument selects along a
        // vector.
        if (Call.Children.size() == 2)
            return {Indices(*Call.Children[0], M.Rows(), name, M), Indices(*Call.Children[1], M.Cols(), name, M)};
        if (Call.Children.size() != 1)
            throw ELanguageError(name + " is " + M.SizeText() + ": index it as " + name + "(i, j) or " + name +
                                 "(k)");
        const TNode& only = *Call.Children[0];
        // v(:) keeps the vector's shape: a column selects every row of column 1, and a row every
        // column of row 1.
        if (only.Kind == TNodeKind::Colon) {
            if (M.Cols() == 1)
                return {Indices(only, M.Rows(), name, M), {1}};
            if (M.Rows() == 1)
                return {{1}, Indices(only, M.Cols(), name, M)};
            throw ELanguageError(name + " is " + M.SizeText() + ": " + name + "(:) takes a vector");
        }
        if (!M.IsVector())
            throw ELanguageError(name + " is " + M.SizeText() + ": " + name + "(k) takes a vector; write " + name +
                                 "(i, j)");
        // k counts along the vector: for a row v, v(2) is (1, 2), and for a column it is (2, 1).
        const int k = Index(only, M.Count(), name, M);
        if (M.Rows() == 1)
            return {{1}, {k}};
        return {{k}, {1}};
    }

    TValue Call(const TNode& Node)
    {
        // A name found through Lookup is indexed; the function table is consulted only when no
        // such name exists.
        if (const TValue* found = Lookup(Node.Name)) {
            const TValue matrix = *found;
            const auto [rows, cols] = Selection(Node, matrix);
            // One row per selected row and one column per selected column, so A(2, :) of a 3 x 4 A
            // is 1 x 4.
            TValue result(static_cast<int>(rows.size()), static_cast<int>(cols.size()));
            std::optional<Exact::TRationalMatrix> exact;
            if (matrix.Exact)
                exact.emplace(result.Rows(), result.Cols());
            for (std::size_t i = 0; i < rows.size(); ++i)
                for (std::size_t j = 0; j < cols.size(); ++j) {
                    const int r = static_cast<int>(i) + 1;
                    const int c = static_cast<int>(j) + 1;
                    result(r, c) = matrix(rows[i], cols[j]);
                    if (exact)
                        exact->Set(r, c, matrix.Exact->Matrix.Get(rows[i], cols[j]));
                }
            if (exact) {
                // The selection has a six-byte form when each element has one.
                bool inRange = true;
                for (int r = 1; r <= exact->Rows(); ++r)
                    for (int c = 1; c <= exact->Cols(); ++c)
                        inRange = inRange && Exact::ToReal(exact->Get(r, c)).has_value();
                result.Exact = std::make_shared<const TExactForm>(TExactForm{std::move(*exact), inRange});
            }
            return result;
        }
        const TFunction* function = FindFunction(Node.Name);
        if (!function)
            throw ELanguageError("unknown name '" + Node.Name + "'");
        const std::vector<TValue> args = Arguments(Node, *function);
        return (this->*function->Compute)(Node, args);
    }

    std::vector<TValue> Arguments(const TNode& Node, const TFunction& Function)
    {
        const int given = static_cast<int>(Node.Children.size());
        // The message gives MaxArgs, so ones(1, 2, 3) reports that ones takes 2 arguments.
        if (given < Function.MinArgs || given > Function.MaxArgs)
            throw ELanguageError(Node.Name + " takes " + Plural(Function.MaxArgs, "argument") + ": " +
                                 Function.Usage);
        std::vector<TValue> args;
        // The arguments are evaluated left to right, only after the count passes.
        for (const TNodePtr& child : Node.Children)
            args.push_back(Eval(*child));
        return args;
    }

    // --- Argument checks ----------------------------------------------------

    const TValue& Square(const TNode& Call, const TValue& A) const
    {
        if (A.Rows() != A.Cols())
            throw ELanguageError(Arg(Call, 0) + " is " + A.SizeText() + ": " + Call.Name +
                                 " needs a square matrix");
        return A;
    }

    const TValue& UpToOrder(const TNode& Call, const TValue& A, int Order, const char* What = nullptr) const
    {
        // When What is given, the message names the whole expression and that operation; otherwise
        // it names the call's first argument and the function.
        if (A.Rows() > Order) {
            const std::string what = What ? What : Call.Name;
            const std::string name = What ? Describe(Call) : Arg(Call, 0);
            throw ELanguageError(name + " is " + A.SizeText() + ": " + what + " works to order " +
                                 std::to_string(Order));
        }
        return A;
    }

    const TValue& Vector(const TNode& Call, int k, const TValue& V) const
    {
        if (!V.IsVector())
            throw ELanguageError(Arg(Call, k) + " is " + V.SizeText() + ": " + Call.Name + " needs a vector");
        return V;
    }

    int Count(const TNode& Call, int k, const TValue& V) const
    {
        // A non-scalar reads as 0, so the single check below refuses it; eye(2.5), eye(0) and a
        // matrix argument all fail, while eye(3) gives 3.
        const long double x = V.IsScalar() ? V.ScalarValue() : 0.0L;
        if (!V.IsScalar() || !IsWhole(x) || x < 1 || x > MaxDimension)
            throw ELanguageError((V.IsScalar() ? Describe(Call) : Arg(Call, k) + " is " + V.SizeText()) + ": " +
                                 Call.Name + " needs a whole number from 1 to " + std::to_string(MaxDimension));
        return static_cast<int>(x);
    }

    TValue Filled(const TNode& Call, const std::vector<TValue>& A, int Element)
    {
        const int rows = Count(Call, 0, A[0]);
        // With one argument the matrix is square: zeros(3) is 3 x 3.
        const int cols = A.size() > 1 ? Count(Call, 1, A[1]) : rows;
        TValue v(rows, cols);
        // FFill is zeroed by the engine at this size; zeros copies its elements, and ones sets 1
        // directly.
        ZeroMatrix(FFill, static_cast<Integer>(rows), static_cast<Integer>(cols));
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= cols; ++j)
                v(i, j) = Element == 0 ? FFill(i, j) : Real(1.0L);
        return WithOwnExactForm(std::move(v));
    }

    // [1 c_1 ... c_n], as the polynomial's coefficients are listed.
    TValue Coefficients(const TNode& Call, const TValue& A)
    {
        // The order is limited to MaxDimension - 1, checked after squareness.
        return FRoute.CharacteristicRow(UpToOrder(Call, Square(Call, A), MaxDimension - 1));
    }

    std::vector<TShownEigenvalue> Eigenvalues(const TNode& Call, const TValue& A)
    {
        return ShownEigenvalues(FRoute.Eigenvalues(Square(Call, A)));
    }

    // A literal: its decimal value as the lexer stored it, and its exact
    // value read from the text typed ("0.1" is 1/10).
    TValue Number(const TNode& Node) const
    {
        TValue v = TValue::Scalar(Node.Number);
        const auto start = static_cast<std::size_t>(Node.Column - 1);
        const auto length = static_cast<std::size_t>(Node.EndColumn - Node.Column);
        // The literal's text is cut from the line by its columns; if ReadDecimal cannot read it
        // exactly, the value stays decimal only.
        const Exact::TTextValue exact = Exact::ReadDecimal(FLine.substr(start, length));
        if (exact.Status == Exact::TTextStatus::Exact)
            v.Exact = std::make_shared<const TExactForm>(TExactForm{Exact::TRationalMatrix{{exact.Value}}, true});
        return v;
    }

    // Element k of an exact value, in column order.
    static Exact::TRational ExactAt(const TValue& V, int k)
    {
        // The same column-order mapping as At: in a 2 x 3 value, k = 4 gives row 3 % 2 + 1 = 2 and
        // column 3 / 2 + 1 = 2.
        return V.Exact->Matrix.Get((k - 1) % V.Rows() + 1, (k - 1) / V.Rows() + 1);
    }

    static std::optional<TValue> RealEigenvalues(const std::vector<TShownEigenvalue>& Values)
    {
        TValue column(static_cast<int>(Values.size()), 1);
        for (std::size_t k = 0; k < Values.size(); ++k) {
            // A single complex root makes the whole result absent; otherwise the real parts form a
            // column in the given order.
            if (Values[k].Complex)
                return std::nullopt;
            column(static_cast<int>(k) + 1, 1) = Values[k].Re;
        }
        return column;
    }

    // Declared before FRoute, which is constructed with a reference to it.
    TOperations FOps;
    TRoute FRoute;
    const TWorkspace& FWorkspace;
    std::string_view FLine;
    TInterpreter::TDraw& FDraw;
    // Holds the arguments that OneArgument returns by reference.
    std::vector<TValue> FArguments;
    // Scratch matrix that Filled has the engine zero.
    TMatrix FFill;
};

// FindFunction searches this table in order. rref shares Hermite's compute, and the lu and qr
// entries only report how to write them.
constexpr TFunction Functions[] = {
    {"adj", 1, 1, &TLineRun::Adj, "adj(A)"},
    {"charpoly", 1, 1, &TLineRun::Charpoly, "charpoly(A)"},
    {"cols", 1, 1, &TLineRun::ColsOf, "cols(A)"},
    {"cross", 2, 2, &TLineRun::Cross, "cross(u, v)"},
    {"decimal", 1, 1, &TLineRun::DecimalOf, "decimal(X)"},
    {"det", 1, 1, &TLineRun::Det, "det(A)"},
    {"dot", 2, 2, &TLineRun::Dot, "dot(u, v)"},
    {"eig", 1, 1, &TLineRun::Eig, "eig(A)"},
    {"eigvec", 1, 1, &TLineRun::Eigvec, "eigvec(A)"},
    {"eye", 1, 1, &TLineRun::Eye, "eye(n)"},
    {"gauss", 1, 1, &TLineRun::GaussOf, "gauss(A)"},
    {"hermite", 1, 1, &TLineRun::HermiteOf, "hermite(A)"},
    {"hilb", 1, 1, &TLineRun::Hilb, "hilb(n)"},
    {"inv", 1, 1, &TLineRun::Inv, "inv(A)"},
    {"lu", 1, 1, &TLineRun::Lu, "[L, U] = lu(A)"},
    {"norm", 1, 1, &TLineRun::Norm, "norm(v)"},
    {"ones", 1, 2, &TLineRun::Ones, "ones(m, n)"},
    {"qr", 1, 1, &TLineRun::Qr, "[Q, R] = qr(A)"},
    {"rand", 1, 2, &TLineRun::Rand, "rand(m, n)"},
    {"rank", 1, 1, &TLineRun::Rank, "rank(A)"},
    {"rows", 1, 1, &TLineRun::RowsOf, "rows(A)"},
    {"rref", 1, 1, &TLineRun::HermiteOf, "rref(A)"},
    {"size", 1, 1, &TLineRun::Size, "size(A)"},
    {"solve", 2, 2, &TLineRun::SolveOf, "solve(A, b)"},
    {"trace", 1, 1, &TLineRun::Trace, "trace(A)"},
    {"transpose", 1, 1, &TLineRun::TransposeOf, "transpose(A)"},
    {"vander", 1, 1, &TLineRun::Vander, "vander(v)"},
    {"zeros", 1, 2, &TLineRun::Zeros, "zeros(m, n)"},
};

const TFunction* FindFunction(const std::string& Name)
{
    // An exact, case-sensitive match on the name; names not in the table give nullptr.
    for (const TFunction& f : Functions)
        if (Name == f.Name)
            return &f;
    return nullptr;
}

}  // namespace

std::vector<TShownEigenvalue> ShownEigenvalues(const std::vector<TComplex>& Roots)
{
    std::vector<TShownEigenvalue> shown;
    for (const TComplex& root : Roots) {
        TShownEigenvalue v{root.Re, root.Im, false};
        // A real part below TinyEigenPart in magnitude is shown as 0. The imaginary part is kept
        // but only decides Complex, so 0.5 with an imaginary part of 3e-9 counts as real.
        if (std::fabs(v.Re) < TinyEigenPart)
            v.Re = 0.0L;
        v.Complex = std::fabs(v.Im) >= TinyEigenPart;
        shown.push_back(v);
    }
    // With exactly two roots, the second takes the first's flag, so the pair is shown alike.
    if (shown.size() == 2)
        shown[1].Complex = shown[0].Complex;
    return shown;
}

TInterpreter::TInterpreter(TKelvor& Engine, TWorkspace& Workspace, TOutput& Output, TDraw Draw)
    : FEngine(Engine), FWorkspace(Workspace), FOutput(Output), FDraw(std::move(Draw)),
      FGenerator(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()))
{
    // Without a host source, each draw is uniform from 0 to k - 1 on FGenerator, which the
    // constructor seeded from the steady clock.
    if (!FDraw)
        FDraw = [this](int k) { return std::uniform_int_distribution<int>(0, k - 1)(FGenerator); };
}

bool TInterpreter::IsReserved(const std::string& Name)
{
    // The names Assign refuses: every function in the table and the three command words.
    return FindFunction(Name) || Name == "who" || Name == "clear" || Name == "help";
}

std::optional<TError> TInterpreter::Run(std::string_view Line)
{
    // A copy of the engine's fields, restored on every exit path, so nothing the statements did to
    // the engine survives.
    const TKelvorFields before = FEngine;
    auto restore = [&] { static_cast<TKelvorFields&>(FEngine) = before; };
    try {
        const std::vector<TStatement> statements = Parse(Line);
        TLineRun run(FEngine, FWorkspace, Line, FDraw, FFractions);
        for (const TStatement& statement : statements)
            run.Execute(statement);
        // Restoring before writing Current leaves the engine with its old fields, changed only by
        // the new current matrix and its size.
        restore();
        if (run.Current) {
            run.Current->StoreInto(FEngine.Matrix1);
            FEngine.RowNr1 = static_cast<Integer>(run.Current->Rows());
            FEngine.ColNr1 = static_cast<Integer>(run.Current->Cols());
            // The exact form is attached only when a TCurrentExact is present; its Set drops the
            // form if the sizes disagree.
            if (FCurrentExact)
                FCurrentExact->Set(FEngine, run.Current->Exact);
        }
        // The workspace and the output change only after every statement has succeeded; a thrown
        // error reaches neither.
        FWorkspace.Apply(run.ClearAll, std::move(run.Changes));
        for (const auto& output : run.Outputs)
            output(FOutput);
        return std::nullopt;
    } catch (const ELanguageError& e) {
        restore();
        return e.Error();
    } catch (const EFloatingPointError& e) {
        restore();
        return TError{e.what()};
    } catch (const std::bad_alloc&) {
        restore();
        return TError{"out of memory"};
    }
}

void TInterpreter::SetAnsToCurrentMatrix()
{
    const TKelvor& K = FEngine;
    // An engine matrix with either side outside 1 to MaxDimension is not a valid value, so ans is
    // left unchanged.
    if (K.RowNr1 < 1 || K.RowNr1 > MaxDimension || K.ColNr1 < 1 || K.ColNr1 > MaxDimension)
        return;
    // With a TCurrentExact, ans also carries the exact form when the engine's matrix is unchanged
    // since it was set.
    FWorkspace.Set("ans", FCurrentExact ? FCurrentExact->Value(K) : TValue::FromMatrix(K.Matrix1, K.RowNr1, K.ColNr1));
}

std::vector<std::string> TInterpreter::HelpLines()
{
    // Written by the help command, one text line per entry.
    return {
        "NAME = EXPR assigns; EXPR alone sets ans; a ';' at the end writes nothing.",
        "Numbers 12 -3.5 1.5e-3 .5; matrices [1 2; 3 4], [A b], [A; r]; A(i, j), A(i, :), A(:, j), v(k).",
        "Operators: + - * / (by a scalar) \\ (A\\b solves) ^ ' (transpose), unary - and +, ( ).",
        "Functions: det rank trace inv adj transpose gauss hermite rref lu qr solve charpoly eig eigvec",
        "  norm dot cross eye zeros ones hilb vander rand size rows cols decimal.",
        "Commands: who, clear, clear NAME..., help. '%' or '#' starts a comment.",
        "A matrix value becomes the current matrix for the menu's commands; the read-me has the details.",
    };
}

}  // namespace Language
