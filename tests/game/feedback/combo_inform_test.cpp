/*
 * Tests three pieces of feedback by stepping a world at 60 frames per second: the headshot combo
 * label, the toast messages and the flicker that hides a fighter and moves it. The combo tests
 * raise the static headshot event and read the label's text, visibility and scale as time passes.
 * The toast tests go through the manager's static calls and compare the toasts with their pool and
 * with the recorded "inform" events. The flicker tests seed the shared random source just before a
 * flick, so that the outcome of a chance is known in advance.
 */
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/render/world_text.hpp"
#include "game/combat/base_role.hpp"
#include "game/content/feedback_templates.hpp"
#include "game/enemies/flicker.hpp"
#include "game/feedback/headshot_combo.hpp"
#include "game/feedback/inform.hpp"
#include "game/feedback/inform_manager.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "tests/support/arena_fixture.hpp"
#include "tests/support/trace_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using Engine::Vec2;
using Valdrin::Manager::GameData;
using Valdrin::Manager::InformManager;
using Valdrin::Misc::HeadshotCombo;
using Valdrin::Misc::Inform;
namespace GameConst = Valdrin::Utilities::GameConst;
using Valdrin::Utilities::InformType;

namespace {

const float DT = 1.0f / 60;

class HeadshotComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        _combo = Valdrin::Content::PlaceHeadshotCombo(_world);
        // Fixes the window at 5 s, so the waits of 2, 4 and 5.1 s in the tests fall on known sides
        // of it.
        _combo->comboCooldown = 5;
        HeadshotCombo::OnCombo.Subscribe(this, [this](int count) { _announced.push_back(count); });
        Advance(DT);
    }
    // OnCombo is static and outlives the fixture, while the callback captures this; left
    // subscribed, it would write into a destroyed _announced.
    void TearDown() override { HeadshotCombo::OnCombo.Unsubscribe(this); }

    void Advance(float seconds) {
        // The small margin absorbs rounding in the summed steps. Without it a sum that ends a hair
        // below the target would run one frame too many.
        for (float t = 0; t < seconds - 1e-4f; t += DT) _world.Frame(DT);
    }
    // What the progress record raises for every headshot.
    void Headshot() { GameData::OnNumberHeadshotChange.Invoke(1); }
    Engine::WorldText& Label() { return *_combo->comboText; }
    bool LabelShown() { return Label().Object().ActiveInHierarchy(); }
    // The largest scale the label reaches during its punch.
    float PeakScale() {
        // Reading the peak also moves time on, by the punch's length and 0.1 s more, so the punch
        // is over when this returns. The scale is sampled before each step, which includes the
        // value the label has at the start.
        float peak = 0;
        for (float t = 0; t < _combo->punchDuration + 0.1f; t += DT) {
            peak = std::max(peak, Label().GetTransform().LocalScale().x);
            _world.Frame(DT);
        }
        return peak;
    }

    Engine::World _world;
    HeadshotCombo* _combo = nullptr;
    std::vector<int> _announced;
};

} // namespace

TEST_F(HeadshotComboTest, HeadshotsWithinTheCooldownChainIntoACombo) {
    EXPECT_FALSE(LabelShown()) << "hidden until the first headshot";
    const char* texts[] = {"HEADSHOT", "HEADSHOT x 2", "HEADSHOT x 3"};
    for (const char* text : texts) {
        // Headshots come 2 s apart, inside the 5 s window. The first shows no number, and the
        // count appears from the second on.
        Headshot();
        EXPECT_TRUE(LabelShown());
        EXPECT_EQ(Label().Text, text);
        Advance(2);
    }
    // A single headshot is not a combo, so the announcements begin at 2.
    EXPECT_EQ(_announced, (std::vector<int>{2, 3}));
    EXPECT_FALSE(LabelShown()) << "hidden again when the punch ends";

    // Two seconds after the third headshot plus four more: past the 5 s window.
    Advance(4);
    EXPECT_FALSE(_combo->InComboChain());
    Headshot();
    EXPECT_EQ(Label().Text, "HEADSHOT");
    EXPECT_EQ(_combo->CurrentCombo(), 1);
    EXPECT_EQ(_announced, (std::vector<int>{2, 3})) << "a fresh combo announces nothing";
}

TEST_F(HeadshotComboTest, EachHeadshotRestartsTheWindow) {
    Headshot();
    Advance(4);
    Headshot();
    Advance(4); // eight seconds after the first, four after the second
    // If the window ran from the first headshot it would have closed at 5 s, and this one, at 8 s,
    // would count as 1 instead of 3.
    Headshot();
    EXPECT_EQ(_combo->CurrentCombo(), 3);
    // Passing the window by 0.1 s is enough to clear the count; no further headshot is needed to
    // trigger the reset.
    Advance(5.1f);
    EXPECT_EQ(_combo->CurrentCombo(), 0);
    EXPECT_FALSE(_combo->InComboChain());
}

TEST_F(HeadshotComboTest, ThePunchStopsGrowingAtFive) {
    // The index is one less than the combo: peaks[4] belongs to combo 5 and peaks[6] to combo 7.
    std::vector<float> peaks;
    for (int combo = 1; combo <= 7; ++combo) {
        Headshot();
        // The next headshot waits until this reading is done, so the chain to 7 holds as long as a
        // punch plus 0.1 s is shorter than the 5 s cooldown.
        peaks.push_back(PeakScale());
    }
    EXPECT_GT(peaks[1], peaks[0] + 0.01f) << "combo 2 punches harder than 1";
    EXPECT_GT(peaks[4], peaks[3] + 0.01f);
    EXPECT_NEAR(peaks[6], peaks[4], 1e-3f) << "combo 7 is the size of combo 5";
    // The growth is temporary: after the largest punch the label is back at its normal scale.
    EXPECT_FLOAT_EQ(Label().GetTransform().LocalScale().x, 1);
}

TEST_F(HeadshotComboTest, AnotherHeadshotCutsTheRunningPunchShort) {
    Headshot();
    Advance(0.1f);
    Headshot();
    // The first punch's end must not hide the label under the second one.
    Advance(_combo->punchDuration - 0.15f);
    EXPECT_TRUE(LabelShown());
    // Ends 0.15 s after the second punch should be over, counted from the second headshot.
    Advance(0.3f);
    EXPECT_FALSE(LabelShown());
}

namespace {

class InformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Show and Post reach the manager through static calls, so one has to exist in this world,
        // with its templates authored, before a test uses them.
        Valdrin::Content::AuthorInforms(*_world.CreateObject("InformManager")->AddComponent<InformManager>());
        _world.Frame(DT);
    }
    void Advance(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += DT) _world.Frame(DT);
    }
    Inform* Show(InformType type, std::string_view text) { return InformManager::Instance().CreateInform(type, text); }
    Engine::Pool& Pool() { return Engine::PoolManager::Current()->Get(GameConst::INFROM_POOL); }

    Engine::World _world;
    Valdrin::Testing::TraceCapture _trace;
};

} // namespace

TEST_F(InformTest, TheKindPicksTheTemplateAndEmptyTextNamesIt) {
    struct Case {
        // Held as a plain int so that a row can carry 7, a value outside the named kinds, and cast
        // it when the toast is requested.
        int type;
        const char* text;
        InformType shownAs;
        const char* reads;
    };
    // The last row separates two rules: an unknown kind is shown as an Alert but keeps the text it
    // was given, while empty text is replaced by the kind's name.
    const Case cases[] = {
        {0, "Ads is not ready. Try later.", InformType::Information, "Ads is not ready. Try later."},
        {1, "Internet is not available!", InformType::Warning, "Internet is not available!"},
        {2, "", InformType::Alert, "Alert"},
        {1, "", InformType::Warning, "Warning"},
        {7, "odd", InformType::Alert, "odd"},
    };
    for (const Case& c : cases) {
        Inform* inform = Show(static_cast<InformType>(c.type), c.text);
        ASSERT_NE(inform, nullptr) << c.type;
        EXPECT_EQ(inform->type, c.shownAs) << c.type;
        EXPECT_EQ(inform->contentText, c.reads) << c.type;
        EXPECT_TRUE(inform->ScreenSpace);
    }
    int traced = 0;
    for (const auto& j : _trace.Events("inform")) {
        // Index 2 is the row with an empty Alert. The trace must hold the name that was displayed,
        // not the empty text passed in.
        if (traced == 2) {
            EXPECT_EQ(j["type"], "Alert");
            EXPECT_EQ(j["text"], "Alert");
        }
        ++traced;
    }
    // Guards the loop above, which would pass without checking anything if no events had been
    // recorded.
    EXPECT_EQ(traced, 5);
}

TEST_F(InformTest, ToastsGoBackToTheirPoolAndComeBackFresh) {
    Inform* first = Show(InformType::Warning, "You need more craft to upgrade!");
    Inform* second = Show(InformType::Warning, "You need to reach condition to unlock!");
    ASSERT_NE(first, second) << "two at once are two toasts";
    EXPECT_EQ(Pool().SpawnedCount(), 2);
    // Toasts run on real time: a paused game still clears them.
    _world.GetClock().SetTimeScale(0);
    // Both toasts were made in the same frame, so waiting out the total time of the first is
    // expected to clear both.
    Advance(first->TotalTime() + 0.1f);
    EXPECT_EQ(Pool().SpawnedCount(), 0);
    _world.GetClock().SetTimeScale(1);

    Inform* again = Show(InformType::Warning, "");
    // Either object may come back; the test does not depend on the order in which the pool hands
    // them out.
    EXPECT_TRUE(again == first || again == second) << "reused, not built anew";
    EXPECT_EQ(again->contentText, "Warning");
    // The reused toast had already lived through its whole time. Had its age been kept, it would
    // be far above this limit and due to vanish at once.
    EXPECT_LT(again->Age(), 0.05f) << "its animation starts over";
    Advance(0.5f);
    EXPECT_TRUE(Pool().IsSpawned(&again->Object())) << "still showing mid-animation";
}

TEST_F(InformTest, APostedToastShowsAtTheManagersNextFrame) {
    // Joins all recorded toasts into one string, so a single comparison checks kind, text and
    // number: a repeated toast would add a second part after the bar.
    auto shown = [&] {
        std::string text;
        for (const auto& j : _trace.Events("inform"))
            text += j["type"].get<std::string>() + ": " + j["text"].get<std::string>() + "|";
        return text;
    };
    InformManager::Post(InformType::Alert, "Progress cannot be saved: the disk is full.");
    EXPECT_EQ(shown(), "") << "not from inside the caller's work";
    _world.Frame(DT);
    // One frame is enough to show the post; the second proves that it was taken off the queue and
    // is not shown again.
    _world.Frame(DT);
    EXPECT_EQ(shown(), "Alert: Progress cannot be saved: the disk is full.|") << "shown once";
}

namespace {

class FlickerTest : public Valdrin::Testing::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        _role = TheDummy();
        ASSERT_NE(_role, nullptr);
        _flicker = _role->Object().AddComponent<Valdrin::Misc::Flicker>();
        // A fixed destination replaces the random one, so the place of reappearance can be checked
        // exactly.
        _flicker->RandomPosition = [](Valdrin::Role::BaseRole&) { return Vec2{12, 3}; };
    }
    // Seeds the game's random source so that its next draw from 0 to 99 is `draw`.
    static void NextDrawIs(int draw) {
        // Tries seeds in turn on a separate generator, then gives the first match to the shared
        // one, whose next draw repeats it. Call this right before the flick, since another draw in
        // between would use up the prepared value. The draw must lie from 0 to 99, or the search
        // finds no match.
        for (uint64_t seed = 1;; ++seed) {
            Engine::Random probe(seed);
            if (probe.RangeInt(0, 100) == draw) {
                Engine::Random::Shared().Seed(seed);
                return;
            }
        }
    }
    bool Shown() { return _role->Object().ActiveSelf(); }

    Valdrin::Role::BaseRole* _role = nullptr;
    Valdrin::Misc::Flicker* _flicker = nullptr;
};

} // namespace

TEST_F(FlickerTest, VanishesForAMomentAndReappearsElsewhere) {
    _flicker->SetRoleChance(_role, 100);
    // 99 is the highest possible draw, so at chance 100 no draw can prevent the flicker.
    NextDrawIs(99);
    _flicker->Flick();
    EXPECT_FALSE(Shown());
    Frames(25); // 0.42 s
    EXPECT_FALSE(Shown());
    // Brings the wait to 31 frames, about 0.52 s, so the fighter has to return between 0.42 s and
    // then.
    Frames(6);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(_role->GetTransform().Position().x, 12);
    EXPECT_FLOAT_EQ(_role->GetTransform().Position().y, 3);
}

TEST_F(FlickerTest, TheChanceIsComparedWithADrawFromZeroTo99) {
    struct Case {
        int chance;
        int draw;
        bool flickers;
    };
    // A flicker happens when the draw is at most the chance. Chance 0 therefore still succeeds on
    // a draw of 0, and chance 40 succeeds on 41 of the 100 draws.
    const Case cases[] = {{0, 0, true}, {0, 1, false}, {40, 40, true}, {40, 41, false}, {99, 99, true}};
    for (const Case& c : cases) {
        _flicker->SetRoleChance(_role, c.chance);
        NextDrawIs(c.draw);
        _flicker->Flick();
        EXPECT_EQ(!Shown(), c.flickers) << "chance " << c.chance << " draw " << c.draw;
        // 40 frames, about 0.67 s, outlast the disappearance, so the next row starts with a
        // visible fighter.
        Frames(40);
        ASSERT_TRUE(Shown());
    }
}

TEST_F(FlickerTest, ADeadFighterStaysPut) {
    // With chance 100 the draw cannot be the reason for staying, which leaves the death as the
    // cause; no seed is needed.
    _flicker->SetRoleChance(_role, 100);
    _role->TakeDamage(nullptr, 100000, 1);
    ASSERT_FALSE(_role->IsAlive());
    _flicker->Flick();
    EXPECT_TRUE(Shown());
}
