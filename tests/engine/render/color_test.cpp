/*
 * Checks colour parsing and arithmetic, then the default palette. The palette tests look up each
 * listed name and compare the addresses found, and they run text and surface pairs through a
 * luminance and contrast calculation to keep labels readable.
 */
#include "engine/render/color.hpp"
#include "engine/render/palette.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace Engine;

namespace {

TEST(ColorHex, ParsesBothCasesAndOptionalAlphaAndFlagsBadInput) {
    struct Case {
        const char* Text;
        Color Expected;
    };
    // One leading # is optional, and then exactly 6 or 8 hex digits must follow. Six digits give
    // alpha 255, eight take it from the last pair, so 40 becomes 64. Wrong lengths, other
    // characters and a second # yield the MISSING colour.
    const Case cases[] = {
        {"#ff8000", {255, 128, 0, 255}}, {"FF8000", {255, 128, 0, 255}}, {"#0a0B0c", {10, 11, 12, 255}},
        {"#10203040", {16, 32, 48, 64}}, {"", Color::MISSING},           {"#", Color::MISSING},
        {"#12345", Color::MISSING},      {"#1234567", Color::MISSING},   {"#gg0000", Color::MISSING},
        {"##ff0000", Color::MISSING},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Color::FromHex(k.Text), k.Expected) << '"' << k.Text << '"';
}

TEST(ColorBlend, LerpClampsAndFadesMultiplyAlpha) {
    Color a{0, 100, 200, 0}, b{255, 200, 0, 255};
    EXPECT_EQ(Color::Lerp(a, b, 0), a);
    EXPECT_EQ(Color::Lerp(a, b, 1), b);
    EXPECT_EQ(Color::Lerp(a, b, -2), a);
    EXPECT_EQ(Color::Lerp(a, b, 3), b);
    // Halves round up: red is 127.5 and becomes 128, green is 150, blue 100, and alpha is blended
    // like the other channels.
    EXPECT_EQ(Color::Lerp(a, b, 0.5f), (Color{128, 150, 100, 128}));
    EXPECT_EQ(Color(10, 20, 30, 128).Faded(0.5f).a, 64);
    EXPECT_EQ(Color(10, 20, 30).WithAlpha(-4).a, 0);
    EXPECT_EQ(Color(10, 20, 30).WithAlpha(999).a, 255);
    EXPECT_EQ(Color(10, 20, 30).WithOpacity(0.5f).a, 128);
    // Going all the way to black or white changes the colour channels only; the alpha of 7
    // survives.
    EXPECT_EQ(Color(100, 100, 100, 7).Darker(1), (Color{0, 0, 0, 7}));
    EXPECT_EQ(Color(100, 100, 100, 7).Lighter(1), (Color{255, 255, 255, 7}));
}

// Undoes the sRGB curve for each channel before weighting, since the stored values are not
// proportional to light. The weights add up to 1, so black gives 0 and white 1.
double Luminance(Color c) {
    auto channel = [](uint8_t v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// Sorting the two values makes the argument order irrelevant and the result at least 1. The added
// 0.05 prevents a division by zero on black; white on black gives 1.05 / 0.05 = 21.
double Contrast(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(PaletteDefault, EveryNameFindsItsOwnColour) {
    const Palette& p = Palette::Default();
    std::set<const Color*> seen;
    for (std::string_view name : Palette::Names()) {
        const Color* c = p.Find(name);
        ASSERT_NE(c, nullptr) << name;
        // The set holds addresses, not colours: two fields may have equal values, but two names
        // leading to one field fail here.
        EXPECT_TRUE(seen.insert(c).second) << name << " shares a field";
        EXPECT_NE(*c, Color::MISSING) << name;
    }
    EXPECT_EQ(p.Find("sky_top"), &p.SkyTop);
    EXPECT_EQ(p.Find("nope"), nullptr);
}

TEST(PaletteDefault, TextStaysReadableOnTheSurfacesItSitsOn) {
    const Palette& p = Palette::Default();
    struct Pair {
        const char* Name;
        Color Text;
        Color Surface;
        double Minimum; // 4.5 for body text, 3 for large bold labels
    };
    const Pair pairs[] = {
        {"light text on panel", p.TextLight, p.UiPanel, 4.5},
        {"dark text on sky", p.TextDark, p.SkyBottom, 4.5},
        {"dark text on upper sky", p.TextDark, p.SkyTop, 4.5},
        {"outline against ground", p.Outline, p.Ground, 3},
        {"light label on alert", p.TextLight, p.Alert, 3},
        {"dark label on accent", p.TextDark, p.Accent, 4.5},
        {"dark label on gold", p.TextDark, p.Gold, 4.5},
    };
    for (const Pair& k : pairs)
        EXPECT_GE(Contrast(k.Text, k.Surface), k.Minimum) << k.Name;
    // Sides read at a glance: the player in blues, enemies in reds.
    EXPECT_GT(p.PlayerCloth.b, p.PlayerCloth.r);
    EXPECT_GT(p.EnemyCloth.r, p.EnemyCloth.b);
}

} // namespace
