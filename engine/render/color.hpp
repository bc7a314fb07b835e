#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// An sRGB colour with straight (not premultiplied) alpha, 0..255 per channel.
struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr Color() = default;
    constexpr Color(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr bool operator==(const Color&) const = default;

    // alpha in 0..255, clamped.
    constexpr Color WithAlpha(int alpha) const {
        return {r, g, b, static_cast<uint8_t>(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha))};
    }
    // The same with alpha as a fraction 0..1, clamped.
    constexpr Color WithOpacity(float alpha01) const { return {r, g, b, ToByte(alpha01)}; }
    // Multiplies the existing alpha, for fading a colour that may already be translucent.
    constexpr Color Faded(float factor01) const { return {r, g, b, ToByte(a / 255.0f * factor01)}; }

    // Towards black (amount 0..1); alpha is kept.
    constexpr Color Darker(float amount) const { return Lerp(*this, Color{0, 0, 0, a}, amount); }
    // Towards white (amount 0..1); alpha is kept.
    constexpr Color Lighter(float amount) const { return Lerp(*this, Color{255, 255, 255, a}, amount); }

    // Per channel, alpha included; t is clamped to 0..1.
    static constexpr Color Lerp(Color from, Color to, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        auto mix = [t](uint8_t x, uint8_t y) {
            return static_cast<uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - x) * t + 0.5f);
        };
        return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
    }

    // "#rrggbb" or "#rrggbbaa" (the '#' is optional, hex digits in either case). Anything else gives
    // MISSING, a loud magenta that is easy to spot on screen.
    static constexpr Color FromHex(std::string_view hex) {
        if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
        if (hex.size() != 6 && hex.size() != 8) return MISSING;
        uint8_t channels[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]);
            int lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return MISSING;
            channels[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }

    static const Color MISSING;

private:
    static constexpr uint8_t ToByte(float v01) {
        v01 = v01 < 0 ? 0 : (v01 > 1 ? 1 : v01);
        return static_cast<uint8_t>(v01 * 255.0f + 0.5f);
    }
    static constexpr int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
};

inline constexpr Color Color::MISSING{255, 0, 255, 255};

} // namespace Engine
