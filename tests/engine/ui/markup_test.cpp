/*
 * Checks how marked-up text becomes lines of coloured runs, how it is stripped to plain text, and
 * which colour names are known. The parsing cases live in one table that feeds a parameterised
 * test, each with an input and the complete expected result. Tags that are malformed or have no
 * partner must survive as literal text in both parsing and stripping.
 */
#include "engine/ui/markup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Differs from the other colours here, so a run that wrongly kept or lost the base colour shows up
// in the comparison.
constexpr Color BASE{10, 20, 30};
constexpr Color YELLOW{255, 255, 0};
constexpr Color RED{255, 0, 0};
constexpr Color HEX{0x00, 0x92, 0xcc};

using Lines = std::vector<MarkupLine>;

// Builds one line from its runs; L({}) is a line with no runs, which is what an empty text or a
// break at either end gives.
MarkupLine L(std::vector<MarkupRun> runs) {
    return {std::move(runs)};
}

struct Case {
    const char* Name;
    std::string Input;
    Lines Expected;
};

class MarkupCases : public ::testing::TestWithParam<Case> {};

// The comparison covers how the text is split, not just its colours. Neighbouring runs of one
// colour must be joined: "a<color=red></color>b" has to give the single run "ab".
TEST_P(MarkupCases, ParsesIntoRunsAndLines) {
    const Case& c = GetParam();
    EXPECT_EQ(ParseMarkup(c.Input, BASE), c.Expected) << c.Input;
}

// Each break ends a line and starts another, even an empty one, so "<br>x<br>" gives three lines.
// Closing tags pair with the nearest open colour, which is why in OnlyInnerMatched the inner span
// is coloured and the outer tag stays as text.
const Case CASES[] = {
    {"Plain", "Hello", {L({{"Hello", BASE}})}},
    {"Empty", "", {L({})}},
    {"NamedQuoted", "Level: <color=\"yellow\">7</color>", {L({{"Level: ", BASE}, {"7", YELLOW}})}},
    {"NamedBareAndCase", "<color=RED>x</color>y", {L({{"x", RED}, {"y", BASE}})}},
    {"Hex", "<color=#0092cc>Valdrin Log: hi</color>", {L({{"Valdrin Log: hi", HEX}})}},
    {"HexUpperWithAlpha", "<color=#0092CC80>a</color>", {L({{"a", Color{0, 0x92, 0xcc, 0x80}}})}},
    {"Break",
     "*Enemy Killed<br>(<color=\"red\">3/10</color>)",
     {L({{"*Enemy Killed", BASE}}), L({{"(", BASE}, {"3/10", RED}, {")", BASE}})}},
    {"BreakSpellings",
     "a<BR>b<br/>c\nd",
     {L({{"a", BASE}}), L({{"b", BASE}}), L({{"c", BASE}}), L({{"d", BASE}})}},
    {"BreakAtEnds", "<br>x<br>", {L({}), L({{"x", BASE}}), L({})}},
    {"Nested", "<color=red>a<color=yellow>b</color>c</color>", {L({{"a", RED}, {"b", YELLOW}, {"c", RED}})}},
    {"ColourCrossesBreak", "<color=red>a<br>b</color>", {L({{"a", RED}}), L({{"b", RED}})}},
    {"EmptyColourSpan", "a<color=red></color>b", {L({{"ab", BASE}})}},
    // Broken input is shown as the text it is.
    {"UnclosedColour", "<color=red>abc", {L({{"<color=red>abc", BASE}})}},
    {"StrayClose", "ab</color>c", {L({{"ab</color>c", BASE}})}},
    {"ExtraClose", "<color=red>a</color></color>", {L({{"a", RED}, {"</color>", BASE}})}},
    {"OnlyInnerMatched", "<color=red>a<color=yellow>b</color>", {L({{"<color=red>a", BASE}, {"b", YELLOW}})}},
    {"BadHexDigit", "<color=#12345g>x</color>", {L({{"<color=#12345g>x</color>", BASE}})}},
    {"ShortHex", "<color=#fff>x</color>", {L({{"<color=#fff>x</color>", BASE}})}},
    {"UnknownName", "<color=\"chartreuse\">x</color>", {L({{"<color=\"chartreuse\">x</color>", BASE}})}},
    {"MismatchedQuote", "<color=\"red>x</color>", {L({{"<color=\"red>x</color>", BASE}})}},
    {"EmptyValue", "<color=>x</color>", {L({{"<color=>x</color>", BASE}})}},
    {"UnknownTag", "<b>bold</b>", {L({{"<b>bold</b>", BASE}})}},
    {"LessThanAtEnd", "a <", {L({{"a <", BASE}})}},
    {"NoClosingBracket", "a <color=red", {L({{"a <color=red", BASE}})}},
    {"LoneBrackets", "<>x<", {L({{"<>x<", BASE}})}},
    {"LessThanInsideTag", "<<br>x", {L({{"<", BASE}}), L({{"x", BASE}})}},
    {"Comparison", "1 < 2 > 0", {L({{"1 < 2 > 0", BASE}})}},
};

// Name becomes part of the test's name, so it must be unique in the table and use only letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Markup, MarkupCases, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Markup, StripKeepsBrokenTagsAndTurnsBreaksIntoNewlines) {
    EXPECT_EQ(StripMarkup("Unlock Condition: Kill <color=\"yellow\">5</color> enemies.<br>Now <b>"),
              "Unlock Condition: Kill 5 enemies.\nNow <b>");
    // One closing and one opening tag are present, but in the wrong order, so they do not pair and
    // both stay.
    EXPECT_EQ(StripMarkup("</color><color=red>"), "</color><color=red>");
}

TEST(Markup, KnowsTheNamedColours) {
    for (const char* name : {"yellow", "red", "green", "white", "black", "blue", "orange"})
        EXPECT_TRUE(NamedMarkupColor(name).has_value()) << name;
    // The whole name has to match: neither an empty name nor one that merely begins with a known
    // colour counts.
    EXPECT_FALSE(NamedMarkupColor("").has_value());
    EXPECT_FALSE(NamedMarkupColor("yellowish").has_value());
}

} // namespace
