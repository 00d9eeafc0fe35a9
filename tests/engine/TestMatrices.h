// Operands and expected roots for the engine tests: matrices written as rows,
// and integers from a fixed seed that are the same on every platform.
#pragma once

#include <random>
#include <vector>

#include "Kelvor.h"

namespace Kelvor::Testing {

using Rows = std::vector<std::vector<long double>>;

// An expected eigenvalue or polynomial root.
struct Root {
    long double Re;
    long double Im;
};

// Writes the rows into the leading block of m; the other cells keep theirs.
inline void LoadRows(TMatrix& m, const Rows& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j)
            m(static_cast<int>(i + 1), static_cast<int>(j + 1)) = rows[i][j];
}

// Integers lo..hi from the generator's raw output.
class IntegerSource {
public:
    explicit IntegerSource(unsigned seed) : FGenerator(seed) {}
    int Next(int lo, int hi)
    {
        return lo + static_cast<int>(FGenerator() % static_cast<unsigned>(hi - lo + 1));
    }

private:
    std::mt19937 FGenerator;
};

}  // namespace Kelvor::Testing
