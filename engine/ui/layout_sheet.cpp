/*
 * Turns a JSON layout file into typed widget layouts, accepting it whole or refusing it with one
 * message. LoadFile reads the text and hands it to Parse, which checks the syntax, matches screens
 * and widgets against the caller's specs in both directions, and has ReadWidget convert the fields
 * through a Checker. A failed check throws a Refusal, which Parse catches and turns into the
 * result's Error, so a half-filled sheet is not returned. Afterwards Screen, operator[] and Value
 * look names up and throw std::out_of_range for an unknown one.
 */
#include "engine/ui/layout_sheet.hpp"

#include "engine/core/strict_json.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/rect_transform.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Engine {

namespace {

using Json = nlohmann::json;

// Thrown inside the parser only, carrying the message that ends up in Result::Error.
struct Refusal {
    std::string Message;
};

// Accepted on a widget even when its spec does not ask for them. The fields position, size, color,
// track and text_size are not listed here, so they pass only when the spec names them.
const char* const OPTIONAL_FIELDS[] = {"anchor", "pivot", "edge", "edge_width", "corner", "text_color"};

// Converts the JSON values of one widget and holds the prefix, naming source, screen and widget,
// that its messages start with. The readers test the JSON type before calling get, because a type
// error thrown by nlohmann is not a Refusal and would escape the handler in Parse.
class Checker {
public:
    Checker(const std::string& source, const std::string& screen, const std::string& widget)
        : _where(source + ": screen \"" + screen + "\", widget \"" + widget + "\"") {}

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw Refusal{_where + ", field \"" + field + "\": " + what};
    }
    [[noreturn]] void FailWidget(const std::string& what) const { throw Refusal{_where + ": " + what}; }

    float Number(const Json& v, const std::string& field) const {
        if (!v.is_number()) Fail(field, "must be a number");
        return v.get<float>();
    }
    Vec2 Pair(const Json& v, const std::string& field) const {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            Fail(field, "must be [x, y] numbers");
        return {v[0].get<float>(), v[1].get<float>()};
    }
    int TextSize(const Json& v, const std::string& field) const {
        if (!v.is_number_integer() || v.get<int>() <= 0)
            Fail(field, "must be a whole number of reference units above 0");
        return v.get<int>();
    }
    // Checks the keys of an object first and then applies darker, lighter and alpha in that fixed
    // order, so the order in which the file writes them does not change the result.
    Color Colour(const Json& v, const std::string& field) const {
        if (v.is_string()) return Named(v.get<std::string>(), field);
        if (!v.is_object() || !v.contains("palette") || !v["palette"].is_string())
            Fail(field, "must be a palette name, a \"#rrggbb[aa]\" string or {\"palette\": NAME, ...}");
        Color c = Named(v["palette"].get<std::string>(), field);
        for (const auto& [key, value] : v.items()) {
            if (key == "palette") continue;
            if (key == "darker" || key == "lighter") {
                if (!value.is_number() || value.get<float>() < 0 || value.get<float>() > 1)
                    Fail(field, "\"" + key + "\" must be a number from 0 to 1");
            } else if (key == "alpha") {
                if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 255)
                    Fail(field, "\"alpha\" must be a whole number from 0 to 255");
            } else {
                Fail(field, "unknown colour key \"" + key + "\" (palette, darker, lighter, alpha)");
            }
        }
        if (v.contains("darker")) c = c.Darker(v["darker"].get<float>());
        if (v.contains("lighter")) c = c.Lighter(v["lighter"].get<float>());
        if (v.contains("alpha")) c = c.WithAlpha(v["alpha"].get<int>());
        return c;
    }

private:
    Color Named(const std::string& name, const std::string& field) const {
        if (!name.empty() && name[0] == '#') {
            const bool digits = std::all_of(name.begin() + 1, name.end(), [](char ch) {
                return std::isxdigit(static_cast<unsigned char>(ch));
            });
            // The size includes the '#': 7 means six digits, 9 means eight with alpha. So
            // "#2f2738" passes, while "#2f27" has size 5 and is refused.
            if (!digits || (name.size() != 7 && name.size() != 9))
                Fail(field, "\"" + name + "\" is not a \"#rrggbb[aa]\" colour");
            return Color::FromHex(name);
        }
        if (const Color* c = Palette::Default().Find(name)) return *c;
        Fail(field, "\"" + name + "\" is not a palette colour");
    }

    std::string _where;
};

// Missing needed fields are reported ahead of unknown ones, because the first loop finishes before
// the second begins. A field that is neither needed nor in the file keeps the default from
// WidgetLayout or stays an empty optional.
WidgetLayout ReadWidget(const Json& fields, const WidgetSpec& spec, const Checker& check) {
    if (!fields.is_object()) check.FailWidget("must be an object of fields");
    for (const std::string& name : spec.Needs)
        if (!fields.contains(name)) check.Fail(name, "missing");

    WidgetLayout w;
    for (const auto& [name, value] : fields.items()) {
        const bool needed = std::find(spec.Needs.begin(), spec.Needs.end(), name) != spec.Needs.end();
        const bool optional = std::find(std::begin(OPTIONAL_FIELDS), std::end(OPTIONAL_FIELDS), name) !=
                              std::end(OPTIONAL_FIELDS);
        if (!needed && !optional) check.Fail(name, "not a field of this widget");
        if (name == "anchor") {
            w.Anchor = check.Pair(value, name);
        } else if (name == "pivot") {
            w.Pivot = check.Pair(value, name);
        } else if (name == "position") {
            w.Position = check.Pair(value, name);
        } else if (name == "size") {
            w.Size = check.Pair(value, name);
        } else if (name == "color") {
            w.Tint = check.Colour(value, name);
        } else if (name == "edge") {
            w.Edge = check.Colour(value, name);
        } else if (name == "track") {
            w.Track = check.Colour(value, name);
        } else if (name == "text_color") {
            w.TextTint = check.Colour(value, name);
        } else if (name == "text_size") {
            w.TextSize = check.TextSize(value, name);
        } else if (name == "edge_width") {
            w.EdgeWidth = check.Number(value, name);
        } else if (name == "corner") {
            w.Corner = check.Number(value, name);
        } else {
            // Reached only by names the spec lists, since the check above refused the others. If a
            // spec needs "speed", its number is stored in Values under that name.
            w.Values[name] = check.Number(value, name);
        }
    }
    return w;
}

} // namespace

// Both anchors get the same point, so the rect does not stretch and Size is its full size in
// reference units.
void WidgetLayout::Place(RectTransform& rect) const {
    rect.AnchorMin = rect.AnchorMax = Anchor;
    rect.Pivot = Pivot;
    rect.AnchoredPosition = Position;
    rect.SizeDelta = Size;
}

float WidgetLayout::Value(std::string_view name) const {
    auto it = Values.find(name);
    if (it == Values.end()) throw std::out_of_range("no layout value " + std::string(name));
    return it->second;
}

// Unlike the map's own operator[], find adds no entry for an unknown name. The returned reference
// points into the map, so it must not outlive this layout.
const WidgetLayout& ScreenLayout::operator[](std::string_view widget) const {
    auto it = _widgets.find(widget);
    if (it == _widgets.end()) throw std::out_of_range("no layout widget " + std::string(widget));
    return it->second;
}

const ScreenLayout& LayoutSheet::Screen(std::string_view name) const {
    auto it = _screens.find(name);
    if (it == _screens.end()) throw std::out_of_range("no layout screen " + std::string(name));
    return it->second;
}

LayoutLoadResult LayoutSheet::Parse(std::string_view jsonText, const std::string& sourceName,
                                    std::span<const ScreenSpec> specs) {
    if (std::string complaint = StrictJsonComplaint(jsonText); !complaint.empty())
        return {std::nullopt, sourceName + ": " + complaint};
    Json root;
    try {
        root = Json::parse(jsonText.begin(), jsonText.end());
    } catch (const Json::exception& e) {
        return {std::nullopt, sourceName + ": not valid JSON (" + e.what() + ")"};
    }
    if (!root.is_object()) return {std::nullopt, sourceName + ": must be an object with a key per screen"};
    try {
        LayoutSheet sheet;
        // First pass, from file to specs: it refuses screens and widgets that no spec names, and
        // makes sure each screen is an object before the second pass looks up widgets in it. It
        // ends before the second starts, so an unknown name is reported ahead of a missing one.
        for (const auto& [screenName, widgets] : root.items()) {
            auto spec = std::find_if(specs.begin(), specs.end(),
                                     [&name = screenName](const ScreenSpec& s) { return s.Name == name; });
            if (spec == specs.end())
                throw Refusal{sourceName + ": screen \"" + screenName + "\": no such screen"};
            if (!widgets.is_object())
                throw Refusal{sourceName + ": screen \"" + screenName +
                              "\": must be an object with a key per widget"};
            for (const auto& [widgetName, fields] : widgets.items()) {
                if (std::none_of(spec->Widgets.begin(), spec->Widgets.end(),
                                 [&name = widgetName](const WidgetSpec& w) { return w.Name == name; }))
                    Checker(sourceName, screenName, widgetName).FailWidget("not a widget of this screen");
            }
        }
        // Second pass, from specs to file: it refuses what is missing and fills the sheet.
        for (const ScreenSpec& spec : specs) {
            if (!root.contains(spec.Name))
                throw Refusal{sourceName + ": screen \"" + spec.Name + "\": missing"};
            // root is not const, so operator[] would insert a null for an absent key; the contains
            // test above rules that out.
            const Json& widgets = root[spec.Name];
            ScreenLayout& screen = sheet._screens[spec.Name];
            for (const WidgetSpec& w : spec.Widgets) {
                const Checker check(sourceName, spec.Name, w.Name);
                if (!widgets.contains(w.Name)) check.FailWidget("missing");
                // widgets is const, and nlohmann's const operator[] requires the key to exist. It
                // does here, because FailWidget never returns.
                screen._widgets[w.Name] = ReadWidget(widgets[w.Name], w, check);
            }
        }
        return {std::move(sheet), {}};
    } catch (const Refusal& r) {
        return {std::nullopt, r.Message};
    }
}

// A read error is passed on unchanged; errors from Parse get the path as their source name.
LayoutLoadResult LayoutSheet::LoadFile(const std::filesystem::path& file, std::span<const ScreenSpec> specs) {
    std::string text;
    if (std::string error = ReadDataFile(file, text); !error.empty()) return {std::nullopt, error};
    return Parse(text, file.string(), specs);
}

} // namespace Engine
