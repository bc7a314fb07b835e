#include "engine/core/random.hpp"

namespace Engine {

Random& Random::Shared() {
    static Random shared;
    return shared;
}

Random& Random::Effects() {
    static Random effects;
    return effects;
}

void Random::SeedRun(uint64_t seed) {
    Shared().Seed(seed);
    // Any fixed change of the seed will do, as long as the looks do not repeat the rules' draws.
    Effects().Seed(seed ^ 0x9e3779b97f4a7c15ULL);
}

void Random::Seed(uint64_t seed) {
    _state = 0;
    _inc = (seed << 1u) | 1u;
    NextU32();
    _state += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Range(float min, float max) {
    // Dividing by 2^32 - 1 makes both ends reachable.
    double u = static_cast<double>(NextU32()) / 4294967295.0;
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

int Random::RangeInt(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-and-reject keeps the draw unbiased for any span.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

} // namespace Engine
