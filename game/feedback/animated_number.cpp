/*
 * Turns a progress tween into text writes. The typed entry points forward to one template, which
 * fills in a default conversion when none is given and starts a 0 to 1 tween in the current world.
 * At each step the tween's callback interpolates between the two end values, converts the result
 * to a string and hands it to the setter. The setter and conversion are moved into that callback,
 * so they live as long as the tween keeps it.
 */
#include "game/feedback/animated_number.hpp"

#include "engine/core/compat.hpp"
#include "engine/core/world.hpp"

#include <cmath>
#include <limits>
#include <type_traits>

namespace Valdrin::Extension {

namespace {

// The value at eased progress `e`. Progress 1 gives the end value itself, never a rounded
// neighbour; easings that overshoot may carry integers past either end, within the type's range.
template <class T>
T At(T from, T to, float e) {
    // The formula could miss the end: from 1e16 to 1 in double, the difference has no room for the
    // 1, so adding it back to 1e16 cannot give 1.
    if (e == 1.0f) return to;
    // Also keeps the start value when the end is infinite, since infinity times 0 is NaN.
    if (e == 0.0f) return from;
    if constexpr (std::is_integral_v<T>) {
        // Widened before subtracting, because the distance between two values of T can overflow T,
        // as from the int32 minimum to its maximum.
        const long double v = static_cast<long double>(from) +
                              (static_cast<long double>(to) - static_cast<long double>(from)) * e;
        const long double lo = static_cast<long double>(std::numeric_limits<T>::min());
        // Where long double is no wider than double, the int64 maximum rounds up to 2^63, one past
        // the range. Testing with >= below catches that value before it is rounded and cast.
        const long double hi = static_cast<long double>(std::numeric_limits<T>::max());
        if (v <= lo) return std::numeric_limits<T>::min();
        if (v >= hi) return std::numeric_limits<T>::max();
        // Rounds to nearest, halves away from zero: 0 to 10 at 0.25 is 2.5 and gives 3. An
        // overshoot passes through, so 10 to 20 at 1.1 gives 21.
        return static_cast<T>(std::llroundl(v));
    } else {
        // Worked out in double even for float, so the difference of two huge floats does not
        // overflow.
        return static_cast<T>(static_cast<double>(from) +
                              (static_cast<double>(to) - static_cast<double>(from)) * static_cast<double>(e));
    }
}

template <class T>
Engine::TweenHandle Run(TextTarget text, T from, T to, float duration, NumberToText<T> convert) {
    // An empty conversion would throw when called, so it is replaced here, before the tween can
    // step.
    if (!convert) {
        convert = [](T v) {
            // The cast picks the int64_t overload; a plain int32_t would be ambiguous between the
            // integer and floating ones.
            if constexpr (std::is_integral_v<T>) return TweenExtension::ToText(static_cast<int64_t>(v));
            else return TweenExtension::ToText(v);
        };
    }
    auto& tweens = Engine::World::Current().GetTweens();
    // The facility animates progress 0..1 with its own easing; the number is worked out here in
    // the number's own type so large integers and doubles keep their precision.
    return tweens.Value(
        0.f, 1.f, duration,
        [set = std::move(text.SetText), convert = std::move(convert), from, to](float e) {
            // Without a setter the tween still runs its course and the conversion is skipped.
            if (set) set(convert(At(from, to, e)));
        },
        text.Owner);
}

} // namespace

std::string TweenExtension::ToText(int64_t value) { return std::to_string(value); }
// NaN and the infinities get fixed words here, so ShortestText receives finite numbers.
std::string TweenExtension::ToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return Engine::Compat::ShortestText(value);
}
std::string TweenExtension::ToText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return Engine::Compat::ShortestText(value);
}

Engine::TweenHandle TweenExtension::TweenTextInt(TextTarget text, int32_t initialValue, int32_t finalValue,
                                                 float duration, NumberToText<int32_t> convert) {
    return Run<int32_t>(std::move(text), initialValue, finalValue, duration, std::move(convert));
}
Engine::TweenHandle TweenExtension::TweenTextFloat(TextTarget text, float initialValue, float finalValue,
                                                   float duration, NumberToText<float> convert) {
    return Run<float>(std::move(text), initialValue, finalValue, duration, std::move(convert));
}
Engine::TweenHandle TweenExtension::TweenTextLong(TextTarget text, int64_t initialValue, int64_t finalValue,
                                                  float duration, NumberToText<int64_t> convert) {
    return Run<int64_t>(std::move(text), initialValue, finalValue, duration, std::move(convert));
}
Engine::TweenHandle TweenExtension::TweenTextDouble(TextTarget text, double initialValue, double finalValue,
                                                    float duration, NumberToText<double> convert) {
    return Run<double>(std::move(text), initialValue, finalValue, duration, std::move(convert));
}

// The rich variants forward to the plain ones unchanged, so a change to a plain one reaches both.
Engine::TweenHandle TweenExtension::TweenRichTextInt(TextTarget text, int32_t initialValue, int32_t finalValue,
                                                     float duration, NumberToText<int32_t> convert) {
    return TweenTextInt(std::move(text), initialValue, finalValue, duration, std::move(convert));
}
Engine::TweenHandle TweenExtension::TweenRichTextFloat(TextTarget text, float initialValue, float finalValue,
                                                       float duration, NumberToText<float> convert) {
    return TweenTextFloat(std::move(text), initialValue, finalValue, duration, std::move(convert));
}
Engine::TweenHandle TweenExtension::TweenRichTextLong(TextTarget text, int64_t initialValue, int64_t finalValue,
                                                      float duration, NumberToText<int64_t> convert) {
    return TweenTextLong(std::move(text), initialValue, finalValue, duration, std::move(convert));
}
Engine::TweenHandle TweenExtension::TweenRichTextDouble(TextTarget text, double initialValue, double finalValue,
                                                        float duration, NumberToText<double> convert) {
    return TweenTextDouble(std::move(text), initialValue, finalValue, duration, std::move(convert));
}

} // namespace Valdrin::Extension
