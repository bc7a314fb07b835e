/*
 * Checks number animations that write their value as text while a tween runs. The fixture's label
 * stores the strings it receives, in order, so a test steps the world and then examines the whole
 * history: its steps, its last value and whether writing stopped. Ending exactly on the target
 * matters most, even where the arithmetic in between would round or overflow.
 */
#include "engine/core/world.hpp"
#include "game/feedback/animated_number.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using Valdrin::Extension::TextTarget;
using Valdrin::Extension::TweenExtension;

namespace {

class AnimatedNumberTest : public ::testing::Test {
protected:
    // The target appends to the fixture's list instead of drawing. An owner ties the animation to
    // that object's life; with none, it runs until it ends or is killed.
    TextTarget Label(const Engine::Lifetime* owner = nullptr) {
        return {[this](const std::string& s) { writes.push_back(s); }, owner};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
    }

    Engine::World world;
    std::vector<std::string> writes;
};

} // namespace

TEST_F(AnimatedNumberTest, GoldCountsUpInWholeStepsAndEndsOnTheTarget) {
    auto tween = TweenExtension::TweenRichTextInt(Label(), 100, 140, 0.2f);
    // 30 frames are 0.5 s, well past the 0.2 s tween, which itself spans about 12 frames.
    Frames(30);
    ASSERT_GE(writes.size(), 10u) << "a write at every step, not one jump";
    EXPECT_EQ(writes.back(), "140");
    EXPECT_FALSE(tween.IsActive());
    int last = 100;
    for (const auto& w : writes) {
        // This must come before stoi, which would read "120.5" as 120 and hide a fraction.
        ASSERT_EQ(w.find_first_not_of("0123456789"), std::string::npos) << w;
        const int v = std::stoi(w);
        // Repeated values are allowed, but a step back is not.
        EXPECT_GE(v, last);
        EXPECT_LE(v, 140);
        last = v;
    }
    const size_t count = writes.size();
    Frames(10);
    EXPECT_EQ(writes.size(), count) << "nothing after the end";
}

TEST_F(AnimatedNumberTest, EndsExactlyOnValuesTheTweenCannotHitByArithmetic) {
    // Holding the start call in a function lets int, long, float and double animations share one
    // loop.
    struct Case {
        const char* what;
        std::function<Engine::TweenHandle(TextTarget)> start;
        const char* expected;
    };
    const Case cases[] = {
        {"count down", [](TextTarget t) { return TweenExtension::TweenTextInt(std::move(t), 140, 100, 0.3f); }, "100"},
        {"negative", [](TextTarget t) { return TweenExtension::TweenTextInt(std::move(t), 5, -20, 0.2f); }, "-20"},
        // 0.1 + (0.3 - 0.1) is 0.30000000000000004 in doubles.
        {"double", [](TextTarget t) { return TweenExtension::TweenTextDouble(std::move(t), 0.1, 0.3, 0.2f); }, "0.3"},
        {"float", [](TextTarget t) { return TweenExtension::TweenRichTextFloat(std::move(t), 0.f, 2.5f, 0.2f); }, "2.5"},
        // Past the precision of a double: 2^53 + 1.
        {"long past doubles",
         [](TextTarget t) { return TweenExtension::TweenTextLong(std::move(t), 0, 9007199254740993LL, 0.2f); },
         "9007199254740993"},
        {"long limits",
         [](TextTarget t) {
             // The distance between these limits is 2^64 - 1, which does not fit in a signed
             // 64-bit integer, so a plain end minus start would overflow.
             return TweenExtension::TweenRichTextLong(std::move(t), std::numeric_limits<int64_t>::min(),
                                                      std::numeric_limits<int64_t>::max(), 0.2f);
         },
         "9223372036854775807"},
        {"int overshooting ease",
         [](TextTarget t) {
             // Only 10 below the largest int. An ease that swings past its end would ask for a
             // value above that limit before settling.
             auto h = TweenExtension::TweenTextInt(std::move(t), std::numeric_limits<int32_t>::max() - 10,
                                                   std::numeric_limits<int32_t>::max(), 0.2f);
             // Set after the tween is made but before its first frame, so the whole run uses this
             // ease.
             h.SetEase(Engine::Ease::OutBack);
             return h;
         },
         "2147483647"},
        {"zero duration", [](TextTarget t) { return TweenExtension::TweenTextInt(std::move(t), 1, 9, 0.f); }, "9"},
    };
    for (const Case& c : cases) {
        // The cases share one list; without this, a case that wrote nothing would pass on the last
        // case's text.
        writes.clear();
        auto tween = c.start(Label());
        Frames(30);
        ASSERT_FALSE(writes.empty()) << c.what;
        EXPECT_EQ(writes.back(), c.expected) << c.what;
        EXPECT_FALSE(tween.IsActive()) << c.what;
    }
}

TEST_F(AnimatedNumberTest, EqualStartAndEndWritesThatValueAndEnds) {
    auto tween = TweenExtension::TweenTextInt(Label(), 7, 7, 0.2f);
    Frames(30);
    // Equal ends must still give a write, or the label would keep its old text.
    ASSERT_FALSE(writes.empty());
    for (const auto& w : writes) EXPECT_EQ(w, "7");
    EXPECT_TRUE(tween.IsComplete());
}

TEST_F(AnimatedNumberTest, ConversionShapesEveryWrite) {
    auto gold = [](int32_t v) { return "<color=#ffd700>" + std::to_string(v) + "</color>"; };
    TweenExtension::TweenRichTextInt(Label(), 0, 50, 0.2f, gold);
    Frames(30);
    EXPECT_EQ(writes.back(), "<color=#ffd700>50</color>");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    for (const auto& w : writes) EXPECT_EQ(w.rfind("<color=#ffd700>", 0), 0u) << w;

    writes.clear();
    // to_string(1.0) gives "1.000000", and its first four characters are "1.00".
    TweenExtension::TweenTextDouble(Label(), 0, 1, 0.1f, [](double v) { return std::to_string(v).substr(0, 4); });
    Frames(30);
    EXPECT_EQ(writes.back(), "1.00");
}

TEST_F(AnimatedNumberTest, KilledOrOrphanedAnimationsStopWriting) {
    auto tween = TweenExtension::TweenTextInt(Label(), 0, 1000, 1.0f);
    // Ten of the 60 frames, so the kill comes about a sixth of the way through.
    Frames(10);
    tween.Kill();
    ASSERT_FALSE(writes.empty());
    const auto stoppedAt = writes;
    // Long enough for the one-second animation to have finished had it survived.
    Frames(90);
    EXPECT_EQ(writes, stoppedAt) << "the text stays where the kill left it";
    EXPECT_NE(writes.back(), "1000");

    writes.clear();
    Engine::SceneObject* label = world.CreateObject("label");
    TweenExtension::TweenTextInt(Label(label), 0, 1000, 1.0f);
    Frames(10);
    world.Destroy(label);
    // Counted after the owner is destroyed, so even one later write shows up.
    const size_t count = writes.size();
    Frames(90);
    EXPECT_EQ(writes.size(), count) << "the animation dies with its label";

    writes.clear();
    Engine::SceneObject* other = world.CreateObject("other");
    // The returned handle is dropped, yet the animation runs on: KillAll below still finds it by
    // its owner.
    TweenExtension::TweenTextInt(Label(other), 0, 1000, 1.0f);
    Frames(10);
    // The count of 1 also shows that the two earlier animations are no longer tied to anything
    // under this owner.
    EXPECT_EQ(world.GetTweens().KillAll(other), 1);
    const size_t before = writes.size();
    Frames(90);
    EXPECT_EQ(writes.size(), before);
}
