#pragma once

#include "engine/render/color.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A stretch of text drawn in one colour.
struct MarkupRun {
    std::string Text;
    Color Tint;
    bool operator==(const MarkupRun&) const = default;
};

// One line of text; an empty line has no runs.
struct MarkupLine {
    std::vector<MarkupRun> Runs;
    bool operator==(const MarkupLine&) const = default;
};

// Inline text markup: <color=#rrggbb>, <color=#rrggbbaa>, <color="name"> (quotes optional),
// </color> and <br>; '\n' breaks a line too. Colours nest. Anything that is not a well-formed,
// matched tag is shown as the text it is: an unknown or broken tag, a colour never closed, a
// stray </color>, a lone '<'. Parsing never fails.
std::vector<MarkupLine> ParseMarkup(std::string_view text, Color baseColor);

// The text without its tags, lines joined by '\n' (for measuring and logs).
std::string StripMarkup(std::string_view text);

// yellow, red, green, white, black, blue, orange, grey/gray, cyan, magenta, purple, brown, lime;
// case-insensitive.
std::optional<Color> NamedMarkupColor(std::string_view name);

} // namespace Engine
