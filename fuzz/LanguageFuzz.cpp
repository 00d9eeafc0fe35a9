// The expression language: lines of random tokens and valid fragments, or
// the input as text, run on one workspace and engine, with Fractions on or
// off as the first byte says and the steps of the eliminations recorded.
// Properties: nothing crashes, hangs or grows without bound, a line that
// errs changes no field of the engine and no name, and writes nothing (no
// step either), and no line leaves an observer attached.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "FieldComparison.h"
#include "Interpreter.h"

namespace {

// One line for each reported row operation and column.
class TStepCount : public Language::TStepRecorder, public Kelvor::TEliminationObserver {
public:
    Kelvor::TEliminationObserver& Observer() override { return *this; }
    std::vector<std::string> TakeLines() override { return std::exchange(FLines, {}); }
    void Interchanged(int, int) override { FLines.emplace_back("interchange"); }
    void RowSubtracted(int, int, long double, int, int) override { FLines.emplace_back("subtract"); }
    void RowDivided(int, long double, int, int) override { FLines.emplace_back("divide"); }
    void ColumnFinished(int, int, Kelvor::TEliminationPhase, const Kelvor::TStepMatrix&) override
    {
        FLines.emplace_back("column");
    }

private:
    std::vector<std::string> FLines;
};

class TCounter : public Language::TOutput {
public:
    std::size_t Events = 0;
    TStepCount StepCount;
    Language::TStepRecorder* Steps() override { return &StepCount; }
    void MatrixResult(const std::string&, const Language::TValue&) override { ++Events; }
    void ScalarResult(const std::string&, long double) override { ++Events; }
    void TextLine(const std::string&) override { ++Events; }
    void Factors(Language::TFactorization, const Language::TValue&, const Language::TValue&) override { ++Events; }
    void CharacteristicEquation(const std::vector<long double>&) override { ++Events; }
    void Eigenvalues(const std::vector<Language::TShownEigenvalue>&) override { ++Events; }
};

// Tokens and fragments that a byte picks.
const char* const Pieces[] = {
    "A", "B", "v", "x", "ans", "1", "2", "-3.5", "1e-3", ".5", "1e38", "0", "[", "]", "(", ")", ",", ";",
    "\n", " ", " -", "- ", "+", "*", "/", "\\", "^", "'", ":", "=", "A = [1 2; 3 4]", "B = eye(3)",
    "v = [1 2 3]", "x = 2", "inv(", "det(", "lu(", "[L, U] = lu(", "qr(", "eig(", "eigvec(", "charpoly(",
    "solve(", "dot(", "cross(", "norm(", "hilb(", "vander(", "rand(", "zeros(", "ones(", "size(", "rank(",
    "adj(", "gauss(", "rref(", "trace(", "transpose(", "rows(", "cols(", "who", "clear", "clear A", "help",
    "A(1, 2)", "A(:, 1)", "v(2) = ", "% c", "#", "30", "15", "16", "1000", "A^-1", "2^-1", "[A A]", "[A; A]",
    "decimal(", "2/3", "0.1", "1e-300", "inv(hilb(28))",
};
constexpr std::size_t PieceCount = sizeof Pieces / sizeof Pieces[0];

void Check(bool Holds, const char* What, const std::string& Line)
{
    if (Holds)
        return;
    std::fprintf(stderr, "LanguageFuzz: %s after the line \"%s\"\n", What, Line.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size == 0)
        return 0;
    std::vector<std::string> lines(1);
    if (Data[0] % 2 == 0) {
        // The text itself, line by line.
        for (std::size_t k = 1; k < Size; ++k) {
            if (Data[k] == '\n')
                lines.emplace_back();
            else
                lines.back() += static_cast<char>(Data[k]);
        }
    } else {
        // Each byte a piece; byte 255 ends the line.
        for (std::size_t k = 1; k < Size; ++k) {
            if (Data[k] == 255)
                lines.emplace_back();
            else
                lines.back() += Pieces[Data[k] % PieceCount];
        }
    }
    Kelvor::TKelvor engine(nullptr);
    Language::TWorkspace workspace;
    TCounter output;
    Language::TInterpreter interpreter(engine, workspace, output, [](int k) { return k - 1; });
    interpreter.SetFractions(Data[0] % 4 >= 2);
    for (const std::string& line : lines) {
        const Kelvor::TKelvorFields before = engine;
        const std::vector<std::string> names = workspace.Listing();
        const std::size_t events = output.Events;
        const bool ran = !interpreter.Run(line);
        Check(engine.EliminationObserver() == nullptr, "an observer stayed attached", line);
        if (ran)
            continue;
        Check(Kelvor::Testing::SameFields(engine, before), "a field changed", line);
        Check(workspace.Listing() == names, "a name changed", line);
        Check(output.Events == events, "something was written", line);
    }
    return 0;
}
