#pragma once

#include <cstdint>

namespace Engine {

// The one random source of the game (PCG32). Same seed, same sequence, on every machine.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    // The shared source every game rule draws from; the command line seeds it.
    static Random& Shared();
    // The source of looks alone (camera shakes, particle bursts): what it draws never changes a
    // fight, so an effect can be tuned without changing the same seed's fight.
    static Random& Effects();
    // Seeds both for a run: the rules with `seed`, the looks with a stream of their own.
    static void SeedRun(uint64_t seed);

    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [min, max); returns min when max <= min.
    int RangeInt(int min, int max);

private:
    uint64_t _state = 0;
    uint64_t _inc = 0;
};

} // namespace Engine
