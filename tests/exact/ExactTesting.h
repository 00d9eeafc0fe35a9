// Operands for the exact tests: matrices from rows of integers or of
// number texts, and seeded random integers that are the same everywhere.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "ExactRational.h"
#include "ExactText.h"

namespace Exact::Testing {

// A rational from its text ("-3/2", "0.1"); the text must be valid.
inline TRational Q(const std::string& text)
{
    return ReadFraction(text).Value;
}

inline TRationalMatrix FromTexts(const std::vector<std::vector<std::string>>& rows)
{
    TRationalMatrix m(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            m.Set(static_cast<int>(i + 1), static_cast<int>(j + 1), Q(rows[i][j]));
    return m;
}

// Integers lo..hi from the generator's raw output.
class TIntegerSource {
public:
    explicit TIntegerSource(unsigned seed) : FGenerator(seed) {}
    int Next(int lo, int hi)
    {
        return lo + static_cast<int>(FGenerator() % static_cast<unsigned>(hi - lo + 1));
    }

private:
    std::mt19937 FGenerator;
};

inline TRationalMatrix RandomMatrix(TIntegerSource& source, int rows, int cols, int lo, int hi)
{
    TRationalMatrix m(rows, cols);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            m.Set(i, j, source.Next(lo, hi));
    return m;
}

}  // namespace Exact::Testing
