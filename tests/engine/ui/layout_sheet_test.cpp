/*
 * Checks that layout JSON parsed against SPECS gives either a sheet with the expected values or
 * one exact error text. Menu builds the JSON for most tests by splicing a widget's text into a
 * fixed screen, and Parse returns a result holding Sheet on success and Error on refusal. The
 * first test follows good values through to a RectTransform. The second runs a table of broken
 * inputs and compares the whole message, so a changed wording in the parser has to be changed here
 * too.
 */
#include "engine/render/palette.hpp"
#include "engine/ui/layout_sheet.hpp"
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::LayoutSheet;
using Engine::ScreenSpec;

namespace {

// The listed fields are the ones a widget must have. Optional ones such as "anchor", "pivot",
// "edge" and "corner" are accepted on Play without being named here, while a name that is neither,
// such as "sise", is refused.
const std::vector<ScreenSpec> SPECS{
    {"menu",
     {
         {"Play", {"position", "size", "color", "text_size"}},
         {"Figure", {"x"}},
     }},
};

// Both arguments go in as raw JSON, so a caller can pass something that is not an object, such as
// "[]". The default Figure is valid, which leaves Play as the only source of an error unless a
// case replaces it.
std::string Menu(const std::string& play, const std::string& figure = R"({"x": -6})") {
    return R"({"menu": {"Play": )" + play + R"(, "Figure": )" + figure + "}}";
}

// Uses the object form for "color" and the hex form for "edge", and leaves the edge width out so
// that the test can see an optional field stay unset.
const std::string PLAY = R"({"anchor": [1, 1], "pivot": [1, 0.5], "position": [-60, -40], "size": [440, 160],
                             "color": {"palette": "gold", "darker": 0.1, "alpha": 200}, "text_size": 72,
                             "edge": "#2f2738eb", "corner": 12})";

} // namespace

TEST(LayoutSheet, ReadsEveryFormOfField) {
    auto r = LayoutSheet::Parse(Menu(PLAY), "layouts.json", SPECS);
    ASSERT_TRUE(r.Sheet) << r.Error;
    const Engine::WidgetLayout& play = r.Sheet->Screen("menu")["Play"];
    const Engine::Palette& pal = Engine::Palette::Default();
    EXPECT_EQ(play.Tint, pal.Gold.Darker(0.1f).WithAlpha(200));
    // The hex string in PLAY spells out the palette's UiPanel, alpha included, so the two have to
    // change together.
    EXPECT_EQ(*play.Edge, pal.UiPanel);
    EXPECT_EQ(*play.Corner, 12);
    EXPECT_FALSE(play.EdgeWidth);
    EXPECT_EQ(play.TextSize, 72);
    Engine::RectTransform rect;
    // Place copies the one anchor point to both AnchorMin and AnchorMax; the checks below read x
    // from one and y from the other.
    play.Place(rect);
    EXPECT_EQ(rect.AnchorMin.x, 1);
    EXPECT_EQ(rect.AnchorMax.y, 1);
    EXPECT_EQ(rect.Pivot.y, 0.5f);
    EXPECT_EQ(rect.AnchoredPosition.x, -60);
    EXPECT_EQ(rect.SizeDelta.y, 160);
    // Figure has only a loose number, so it is read by field name and not through a typed member.
    EXPECT_EQ(r.Sheet->Screen("menu")["Figure"].Value("x"), -6);

    // Anchor and pivot default to the middle.
    auto plain =
        LayoutSheet::Parse(Menu(R"({"position": [0, 0], "size": [1, 1], "color": "accent", "text_size": 9})"),
                           "layouts.json", SPECS);
    ASSERT_TRUE(plain.Sheet) << plain.Error;
    EXPECT_EQ(plain.Sheet->Screen("menu")["Play"].Anchor.x, 0.5f);
    EXPECT_EQ(plain.Sheet->Screen("menu")["Play"].Pivot.y, 0.5f);
}

// A refused file says where: the screen, the widget and the field, on one line.
TEST(LayoutSheet, RefusesABadFileNamingWidgetAndField) {
    const std::string W = R"(layouts.json: screen "menu", widget "Play")";
    struct Case {
        std::string Json;
        std::string Error;
    };
    // Some cases hold two mistakes and so fix the order of the checks. With "Plya" present and
    // Play absent, the unknown widget is reported first; likewise the unknown screen "shop" wins
    // over the widgets that the empty "menu" lacks.
    const Case cases[] = {
        {Menu(R"({"position": [0, 0], "color": "accent", "text_size": 9})"),
         W + R"(, field "size": missing)"},
        {Menu(R"({"position": [0], "size": [1, 1], "color": "accent", "text_size": 9})"),
         W + R"(, field "position": must be [x, y] numbers)"},
        {Menu(R"({"position": [0, 0], "size": [1, "2"], "color": "accent", "text_size": 9})"),
         W + R"(, field "size": must be [x, y] numbers)"},
        {Menu(R"({"position": [0, 0], "size": [1, 1], "color": "mauve", "text_size": 9})"),
         W + R"(, field "color": "mauve" is not a palette colour)"},
        {Menu(R"({"position": [0, 0], "size": [1, 1], "color": "#12345", "text_size": 9})"),
         W + R"(, field "color": "#12345" is not a "#rrggbb[aa]" colour)"},
        {Menu(
             R"({"position": [0, 0], "size": [1, 1], "color": {"palette": "gold", "darker": 2}, "text_size": 9})"),
         W + R"(, field "color": "darker" must be a number from 0 to 1)"},
        {Menu(
             R"({"position": [0, 0], "size": [1, 1], "color": {"palette": "gold", "alpah": 2}, "text_size": 9})"),
         W + R"(, field "color": unknown colour key "alpah" (palette, darker, lighter, alpha))"},
        {Menu(R"({"position": [0, 0], "size": [1, 1], "color": 7, "text_size": 9})"),
         W + R"(, field "color": must be a palette name, a "#rrggbb[aa]" string or {"palette": NAME, ...})"},
        {Menu(R"({"position": [0, 0], "size": [1, 1], "color": "accent", "text_size": 9.5})"),
         W + R"(, field "text_size": must be a whole number of reference units above 0)"},
        {Menu(R"({"position": [0, 0], "size": [1, 1], "color": "accent", "text_size": 9, "sise": [1, 1]})"),
         W + R"(, field "sise": not a field of this widget)"},
        {Menu(
             R"({"position": [0, 0], "size": [1, 1], "color": "accent", "text_size": 9, "corner": "round"})"),
         W + R"(, field "corner": must be a number)"},
        {Menu(PLAY, R"({})"), R"(layouts.json: screen "menu", widget "Figure", field "x": missing)"},
        {Menu("[]"), W + ": must be an object of fields"},
        {R"({"menu": {"Figure": {"x": 1}}})", W + ": missing"},
        {R"({"menu": {"Figure": {"x": 1}, "Plya": {}}})",
         R"(layouts.json: screen "menu", widget "Plya": not a widget of this screen)"},
        {R"({})", R"(layouts.json: screen "menu": missing)"},
        {R"({"menu": {}, "shop": {}})", R"(layouts.json: screen "shop": no such screen)"},
        {R"({"menu": []})", R"(layouts.json: screen "menu": must be an object with a key per widget)"},
        {R"([1])", R"(layouts.json: must be an object with a key per screen)"},
    };
    // A refusal must leave Sheet empty as well as set the message; the JSON is printed on failure
    // because the cases have no names.
    for (const Case& c : cases) {
        auto r = LayoutSheet::Parse(c.Json, "layouts.json", SPECS);
        EXPECT_FALSE(r.Sheet) << c.Json;
        EXPECT_EQ(r.Error, c.Error) << c.Json;
    }
    auto notJson = LayoutSheet::Parse("{\"menu\": ", "layouts.json", SPECS);
    // Only the start of the message is compared, so details may follow it. Searching backwards
    // from position 0 can match at the very start and nowhere else, giving 0 on a match and npos
    // otherwise.
    EXPECT_EQ(notJson.Error.rfind("layouts.json: not valid JSON", 0), 0u) << notJson.Error;
    auto noFile = LayoutSheet::LoadFile("/nonexistent/layouts.json", SPECS);
    // Parse is told which file name to put in its messages, whereas LoadFile uses the path it was
    // given.
    EXPECT_EQ(noFile.Error, "/nonexistent/layouts.json: cannot be read");
}
