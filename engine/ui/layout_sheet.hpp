#pragma once

#include "engine/core/math.hpp"
#include "engine/render/color.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class RectTransform;

// One widget's place and look as a designer tunes them. Positions and sizes are in reference
// units of the 1920 x 1080 canvas; see LayoutSheet for how colours are written.
struct WidgetLayout {
    Vec2 Anchor{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 Position;
    Vec2 Size;
    Color Tint; // "color": a panel's fill, a button's face, a label's text, a bar's fill
    std::optional<Color> Edge;
    std::optional<Color> Track;    // behind a bar's fill
    std::optional<Color> TextTint; // "text_color": a button's or panel's caption
    std::optional<float> EdgeWidth;
    std::optional<float> Corner;
    int TextSize = 0;
    // Any other field: a number the screen names (a world position, a distance, ...).
    std::map<std::string, float, std::less<>> Values;

    // Anchor, pivot, position and size onto a rect transform.
    void Place(RectTransform& rect) const;
    // One of the other numbers; checking the file against its screen made sure it is there.
    float Value(std::string_view name) const;
};

// What a screen expects from the layout file: each widget by name with the fields it must have.
// Fields have their form by name:
//   anchor, pivot, position, size          [x, y] (anchor and pivot default to [0.5, 0.5])
//   color, edge, track, text_color         a colour
//   text_size                              a whole number above 0
//   edge_width, corner, and any other name a number
// A widget may also have anchor, pivot, edge, edge_width, corner and text_color when its spec
// does not ask for them; any other field it has must be one its widget spec names.
struct WidgetSpec {
    std::string Name;
    std::vector<std::string> Needs;
};
struct ScreenSpec {
    std::string Name;
    std::vector<WidgetSpec> Widgets;
};

// The widgets of one screen.
class ScreenLayout {
public:
    // A widget of the screen's spec (a name outside it is a programming error: it throws).
    const WidgetLayout& operator[](std::string_view widget) const;

private:
    friend class LayoutSheet;
    std::map<std::string, WidgetLayout, std::less<>> _widgets;
};

struct LayoutLoadResult;

// A layout file: one JSON object with a key per screen, each an object with a key per widget,
// each an object of fields. A colour is a palette name ("ui_panel"), a hex string ("#2f2738eb"),
// or an object {"palette": NAME, "darker": 0..1, "lighter": 0..1, "alpha": 0..255} (darker or
// lighter first, then alpha). The whole file is checked against the screens' specs before use:
// a missing or unknown screen, widget or field, or a value of the wrong form, refuses it with one
// line naming the source, screen, widget and field, for example
//   layouts.json: screen "home", widget "PlayButton", field "size": must be [x, y] numbers
class LayoutSheet {
public:
    static LayoutLoadResult Parse(std::string_view jsonText, const std::string& sourceName,
                                  std::span<const ScreenSpec> specs);
    // Error lines start with the path as given.
    static LayoutLoadResult LoadFile(const std::filesystem::path& file, std::span<const ScreenSpec> specs);

    // A screen of the specs the sheet was checked against (another name throws).
    const ScreenLayout& Screen(std::string_view name) const;

private:
    std::map<std::string, ScreenLayout, std::less<>> _screens;
};

// Either a checked layout file or the one line that says why it was refused.
struct LayoutLoadResult {
    std::optional<LayoutSheet> Sheet;
    std::string Error;
};

} // namespace Engine
