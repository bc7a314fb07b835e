/*
 * Turns linear progress into eased progress, one formula per curve, with no state between calls.
 * Evaluate clamps its input first, so a time past the end gives the end value; the bounce curve is
 * pieced together in a helper.
 */
#include "engine/timing/ease.hpp"

#include "engine/core/math.hpp"

#include <cmath>

namespace Engine {

namespace {
constexpr float BACK = 1.70158f;

// n is d squared, so the first parabola reaches 1 just at t = 1/d. The later pieces are the same
// parabola moved: the second is centred on 1.5/d, dips to 0.75 and is back at 1 at 2/d.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * PI / 2);
    case Ease::OutSine: return std::sin(t * PI / 2);
    case Ease::InOutSine: return -(std::cos(PI * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The second half mirrors the first: t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::InBack: return (BACK + 1) * t * t * t - BACK * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (BACK + 1) * u * u * u + BACK * u * u;
    }
    case Ease::InOutBack: {
        const float c = BACK * 1.525f;
        return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                        : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::OutBounce: return OutBounce(t);
    case Ease::OutElastic: {
        // At t = 1 the formula would give about 1.0005, so both ends are returned exactly.
        if (t == 0 || t == 1) return t;
        const float c = (2 * PI) / 3;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
    }
    }
    return t;
}

} // namespace Engine
