// The random whole numbers that the commands draw their operands from.
#pragma once

#include <functional>
#include <random>

// One random draw: an integer in 0..k-1. The program's own draws come from
// a generator re-seeded from the time of day by every drawing command; tests
// install a fixed sequence.
using TDrawSource = std::function<int(int k)>;

class TRandomSource {
public:
    explicit TRandomSource(TDrawSource Source = {});

    // Re-seeds the generator from the time of day, in hundredths of a second.
    void Randomize();
    // An integer in 0..k-1. Throws std::invalid_argument for k below 1 and
    // std::out_of_range when an installed draw source answers outside 0..k-1.
    int Random(int k);

private:
    TDrawSource FSource;
    std::mt19937 FGenerator;
};
