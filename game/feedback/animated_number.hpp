#pragma once

#include "engine/core/ref.hpp"
#include "engine/timing/tween.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace Valdrin::Extension {

// Where an animated number is written: any label's text setter, and the object that owns the
// label so the animation dies with it (null: it lives until it ends or is killed).
struct TextTarget {
    std::function<void(const std::string&)> SetText;
    const Engine::Lifetime* Owner = nullptr;
};

template <class T>
using NumberToText = std::function<std::string(T)>;

// Counts a number shown in a text from one value to another through the current world's tweens,
// writing the text at every step; the last write is the final value exactly. Integers are
// written whole at every step. Without a conversion the number's plain decimal text is used
// (shortest round-trip form for floats). The returned handle may be chained or killed; killing
// leaves the text at the last value written. Rich and plain texts take the same setter: markup
// is the label's business.
class TweenExtension {
public:
    static Engine::TweenHandle TweenTextInt(TextTarget text, int32_t initialValue, int32_t finalValue,
                                            float duration, NumberToText<int32_t> convert = nullptr);
    static Engine::TweenHandle TweenTextFloat(TextTarget text, float initialValue, float finalValue, float duration,
                                              NumberToText<float> convert = nullptr);
    static Engine::TweenHandle TweenTextLong(TextTarget text, int64_t initialValue, int64_t finalValue,
                                             float duration, NumberToText<int64_t> convert = nullptr);
    static Engine::TweenHandle TweenTextDouble(TextTarget text, double initialValue, double finalValue,
                                               float duration, NumberToText<double> convert = nullptr);

    static Engine::TweenHandle TweenRichTextInt(TextTarget text, int32_t initialValue, int32_t finalValue,
                                                float duration, NumberToText<int32_t> convert = nullptr);
    static Engine::TweenHandle TweenRichTextFloat(TextTarget text, float initialValue, float finalValue,
                                                  float duration, NumberToText<float> convert = nullptr);
    static Engine::TweenHandle TweenRichTextLong(TextTarget text, int64_t initialValue, int64_t finalValue,
                                                 float duration, NumberToText<int64_t> convert = nullptr);
    static Engine::TweenHandle TweenRichTextDouble(TextTarget text, double initialValue, double finalValue,
                                                   float duration, NumberToText<double> convert = nullptr);

    // The default conversions.
    static std::string ToText(int64_t value);
    static std::string ToText(double value);
    static std::string ToText(float value);
};

} // namespace Valdrin::Extension
