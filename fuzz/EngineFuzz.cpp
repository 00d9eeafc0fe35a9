// Builds a random engine state and runs one random operation. The only
// error allowed to leave the engine is its floating-point error, and then
// every field must hold what it held before the call. A dimension beyond the
// containers sets MatError and changes nothing else.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FieldComparison.h"
#include "Kelvor.h"

using namespace Kelvor;
using namespace Kelvor::Testing;

namespace {

Real AnyReal(FuzzedDataProvider& data)
{
    std::array<std::uint8_t, 6> bytes{};
    for (auto& b : bytes)
        b = data.ConsumeIntegral<std::uint8_t>();
    return Real::FromBytes(bytes);
}

// Small integers, whole bytes (huge and tiny values), or zero.
Real AnyElement(FuzzedDataProvider& data)
{
    switch (data.ConsumeIntegralInRange(0, 3)) {
    case 0: return static_cast<long double>(data.ConsumeIntegralInRange(-9, 9));
    case 1: return AnyReal(data);
    case 2: return static_cast<long double>(data.ConsumeIntegralInRange(-1000, 1000)) / 7;
    default: return Real();
    }
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "EngineFuzz: %s\n", what);
    std::abort();
}

// Mostly -2..40 (around the container size of 30), sometimes an extreme.
Integer AnyDimension(FuzzedDataProvider& data)
{
    const int d = data.ConsumeIntegralInRange(-4, 40);
    return static_cast<Integer>(d == -4 ? INT16_MIN : d == -3 ? INT16_MAX : d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    auto k = std::make_unique<TKelvor>(nullptr);
    k->RowNr1 = AnyDimension(data);
    k->ColNr1 = AnyDimension(data);
    k->RowNr2 = AnyDimension(data);
    k->ColNr2 = AnyDimension(data);
    k->MatOrder = AnyDimension(data);
    // Large exponents are valid but only take time; keep each run short.
    const int power = data.ConsumeIntegralInRange(-4, 40);
    k->MatPower = static_cast<Integer>(power == -4 ? INT16_MIN : power);
    k->Scalar = AnyElement(data);
    k->MatError = data.ConsumeBool();
    const bool function = data.ConsumeBool();
    const auto operation = data.ConsumeIntegral<std::uint8_t>();
    // Fill a leading square of both operands (up to the full 30 x 30), the
    // vector, then a few cells anywhere.
    const int fill = data.ConsumeIntegralInRange(0, 30);
    for (int i = 1; i <= fill; ++i)
        for (int j = 1; j <= fill; ++j) {
            k->Matrix1(i, j) = AnyElement(data);
            k->Matrix2(i, j) = AnyElement(data);
        }
    for (int v = 1; v <= 30 && data.remaining_bytes() > 0; ++v)
        k->Vector(v) = AnyElement(data);
    while (data.remaining_bytes() > 0) {
        TMatrix& m = data.ConsumeBool() ? k->Matrix1 : k->Matrix2;
        const int i = data.ConsumeIntegralInRange(1, 30);
        const int j = data.ConsumeIntegralInRange(1, 30);
        m(i, j) = AnyElement(data);
    }

    const TKelvorFields before = *k;
    const bool tooLarge = std::max({k->RowNr1, k->ColNr1, k->RowNr2, k->ColNr2, k->MatOrder}) > 30;
    try {
        if (function)
            k->ExecFunction(static_cast<TMatrixFunction>(operation % (fdAbsvalue + 2)));
        else
            k->ExecProcedure(static_cast<TMatrixProcedure>(operation % (fdEigenvector + 2)));
    } catch (const EFloatingPointError&) {
        if (!SameFields(*k, before))
            Fail("a failed call changed the fields");
        return 0;
    }
    if (tooLarge && !(k->MatError && SameApartFromError(*k, before)))
        Fail("a dimension beyond the containers was not refused untouched");
    return 0;
}
