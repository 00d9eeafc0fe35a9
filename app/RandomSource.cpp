/*
 * Hands out integers in 0..k-1. They come from an installed draw source when there is one;
 * otherwise they come from the member Mersenne Twister, which Randomize seeds.
 */
#include "RandomSource.h"

#include <QTime>

#include <stdexcept>
#include <string>

TRandomSource::TRandomSource(TDrawSource Source) : FSource(std::move(Source)) {}

void TRandomSource::Randomize()
{
    const QTime now = QTime::currentTime();
    // At most 8,639,999 per day, so two calls within the same hundredth of a second give the same
    // sequence.
    const unsigned hundredths =
        ((static_cast<unsigned>(now.hour()) * 60 + now.minute()) * 60 + now.second()) * 100 + now.msec() / 10;
    FGenerator.seed(hundredths);
}

int TRandomSource::Random(int k)
{
    if (k < 1)
        throw std::invalid_argument("Random draw from an empty range");
    if (!FSource)
        return std::uniform_int_distribution<int>(0, k - 1)(FGenerator);
    const int r = FSource(k);
    // An out-of-range answer from the draw source throws rather than being clamped.
    if (r < 0 || r >= k)
        throw std::out_of_range("Random draw " + std::to_string(r) + " outside 0.." + std::to_string(k - 1));
    return r;
}
