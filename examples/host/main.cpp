// A host of the engine: fills a matrix, asks for its determinant and its
// inverse, and prints them.
#include <cstdio>

#include <kelvor/Kelvor.h>

namespace {

constexpr long double Operand[3][3] = {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}};

// The operand into Matrix1, with its dimensions.
void Fill(Kelvor::TKelvor& engine)
{
    engine.RowNr1 = 3;
    engine.ColNr1 = 3;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            engine.Matrix1(i, j) = Operand[i - 1][j - 1];
}

}  // namespace

int main()
{
    Kelvor::TKelvor engine(nullptr);
    Fill(engine);
    const long double det = engine.ExecFunction(Kelvor::fdDeterminant);
    std::printf("determinant = %.10Lg\n", det);

    Fill(engine);  // the determinant leaves Matrix1 eliminated
    engine.ExecProcedure(Kelvor::fdInverse);
    if (engine.MatError) {
        std::printf("the matrix is singular\n");
        return 1;
    }
    std::printf("inverse =\n");
    for (int i = 1; i <= engine.RowNr1; ++i) {
        for (int j = 1; j <= engine.ColNr1; ++j)
            std::printf(" %12.10Lg", static_cast<long double>(engine.Matrix1(i, j)));
        std::printf("\n");
    }
    return 0;
}
