/*
 * Drives the daily reward calendar with a clock the tests move by hand, first as a bare object,
 * then behind the marker and popup of the home scene. The calendars made here reach the save
 * through GameSaver, so several in one test share one record. A step sets the clock, claims or
 * runs frames, then checks the count, the rewards granted, the stored record or the trace. The
 * clock and the calendar in use are global, so they are put back after each test.
 */
#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/services/daily_rewards.hpp"
#include "engine/services/wall_clock.hpp"
#include "engine/ui/button.hpp"
#include "game/content/daily_rewards_layout.hpp"
#include "game/content/scenes.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/power_up_data.hpp"
#include "game/screens/daily_rewards_ui.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/services/init_daily_rewards.hpp"
#include "game/services/integration_daily_rewards.hpp"
#include "tests/support/config_fixture.hpp"
#include "tests/support/exchange_kill.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

using Engine::DailyRewardsCalendar;
using Engine::WallTime;
using namespace Valdrin;

namespace {

constexpr double HOUR = 3600;
constexpr double DAY = 24 * HOUR;

class DailyRewardsTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Engine::WallClock::Use(&clock);
    }
    // The world is taken down while the test clock is still installed, so code that runs during
    // the shutdown still reads the test's time. The static back key flag outlives the world and
    // would carry over into the next test.
    void TearDown() override {
        Engine::Trace::Close();
        std::filesystem::remove(_tracePath);
        WorldTest::TearDown();
        Engine::WallClock::Use(nullptr);
        DailyRewardsCalendar::Use(nullptr);
        UI::ScreenTransition::BackKeyEnabled = false;
    }
    // The calendar gets a function rather than a store, so GameSaver is asked at the time of the
    // call and a store swapped in later is the one found.
    DailyRewardsCalendar MakeCalendar() {
        return DailyRewardsCalendar([]() -> Engine::SaveStore& { return Utilities::GameSaver::Store(); });
    }
    void LoadHome() {
        Content::RegisterScenes(*_world, &Testing::ShippedConfig());
        _world->LoadScene(Utilities::GameConst::MAIN_MENU_SCENE);
        Frames(2);
    }
    Engine::SceneObject* Marker() {
        auto* keeper = _world->FindComponent<Utilities::IntegrationDailyRewards>();
        return keeper ? keeper->_dailyRewardsGO.Get() : nullptr;
    }
    // Closes the trace first so that the written lines are in the file; nothing after this call is
    // traced. The frame number is cut out, so a line with "frame":7 and one with "frame":90
    // compare equal.
    std::vector<std::string> DailyEvents() {
        Engine::Trace::Close();
        std::vector<std::string> out;
        std::ifstream in(_tracePath);
        for (std::string line; std::getline(in, line);)
            if (line.find("\"ev\":\"daily\"") != std::string::npos)
                out.push_back(std::regex_replace(line, std::regex(R"(,"frame":\d+)"), ""));
        return out;
    }

    // Evening of day 0, local time two hours ahead of UTC.
    const WallTime day0 = *WallTime::ParseIso("2026-03-02T21:00:00.0000000+02:00");
    // Built from day0, which therefore has to be declared above it.
    Engine::SetWallClock clock{day0};
    // The process id keeps test processes that run side by side from writing to the same file.
    const std::filesystem::path _tracePath =
        std::filesystem::temp_directory_path() / ("valdrin_daily_" + std::to_string(::getpid()) + ".jsonl");
};

} // namespace

// The claims fall on 2, 3, 4 and 5 March and, after a gap, on 7 March. With three days in the
// cycle the granted indexes are 0, 1, 2, then 0 by wrapping and 0 again by the restart.
TEST_F(DailyRewardsTest, OneClaimEachLocalDayTheDaysInTurnAndAMissedDayStartsAgain) {
    DailyRewardsCalendar calendar = MakeCalendar();
    std::vector<int> granted;
    std::vector<std::string> storedAtGrant;
    // The callback reads the record back while Claim is still running, which makes the order of
    // storing and granting visible afterwards.
    calendar.Initialize({3, true, [&](int day) {
                             granted.push_back(day);
                             storedAtGrant.push_back(
                                 *Utilities::GameSaver::Store().GetRecord(DailyRewardsCalendar::KEY));
                         }});
    ASSERT_TRUE(calendar.IsInitialized());
    EXPECT_EQ(calendar.AvailableRewards(), 1) << "a fresh save has today's reward waiting";
    EXPECT_TRUE(calendar.Claim());
    EXPECT_EQ(calendar.AvailableRewards(), 0);
    EXPECT_FALSE(calendar.Claim()) << "once a day";
    clock.Set(day0.PlusSeconds(2 * HOUR + 59 * 60));
    EXPECT_FALSE(calendar.Claim()) << "23:59 local is still the same day";
    // Local midnight at +02:00 is only 22:00 in UTC, so a calendar that counted UTC days would
    // still see 2 March here and fail the next check.
    clock.Set(day0.PlusSeconds(3 * HOUR));
    EXPECT_EQ(calendar.AvailableRewards(), 1) << "local midnight brings the next day";
    EXPECT_TRUE(calendar.Claim());
    clock.Set(day0.PlusSeconds(DAY + 3 * HOUR));
    EXPECT_TRUE(calendar.Claim());
    clock.Set(day0.PlusSeconds(2 * DAY + 3 * HOUR));
    EXPECT_TRUE(calendar.Claim()) << "after the last day the cycle starts again";
    // This is 3 March at 21:00, earlier than the last claim at midnight on 5 March.
    clock.Set(day0.PlusSeconds(DAY));
    EXPECT_EQ(calendar.AvailableRewards(), 0) << "a clock set back gives nothing";
    // Now 7 March: the last claim was on the 5th and the whole of the 6th went by. Without the gap
    // the turn would be index 1.
    clock.Set(day0.PlusSeconds(5 * DAY));
    EXPECT_EQ(calendar.CurrentDay(), 0) << "a missed day sends the claim back to the first";
    EXPECT_TRUE(calendar.Claim());
    EXPECT_EQ(granted, (std::vector<int>{0, 1, 2, 0, 0}));
    ASSERT_FALSE(storedAtGrant.empty());
    EXPECT_NE(storedAtGrant[0].find(day0.ToIso()), std::string::npos)
        << "the claim is stored before its reward is given: " << storedAtGrant[0];

    // Reads the same record as the calendar above, last claimed on 7 March with index 0. By 11
    // March days have been missed, but the false turns the restart off, so index 1 is next.
    DailyRewardsCalendar keeping = MakeCalendar();
    keeping.Initialize({3, false, nullptr});
    clock.Set(day0.PlusSeconds(9 * DAY));
    EXPECT_EQ(keeping.CurrentDay(), 1) << "without the restart the turn goes on";

    DailyRewardsCalendar empty = MakeCalendar();
    bool failed = false;
    // Subscribed before Initialize, because the outcome is reported during that call.
    empty.OnInitialized.Subscribe(&failed, [&](bool error, const std::string&) { failed = error; });
    empty.Initialize({0, true, nullptr});
    EXPECT_TRUE(failed);
    EXPECT_EQ(empty.AvailableRewards(), 0);
    EXPECT_FALSE(empty.Claim());
}

// The marker on its own, with a calendar the test starts.
TEST_F(DailyRewardsTest, TheMarkerFollowsTheCountAndAFailedCalendarLeavesItAsAuthored) {
    struct Case {
        const char* Name;
        bool Authored;
        bool Error;
        bool ClaimedToday;
        bool Shown;
    };
    // A failed start must leave the authored state alone, so it is tried both ways. In the last
    // two rows the authored state is the opposite of the expected one, so the marker has to change
    // it to pass.
    const Case cases[] = {
        {"error, authored shown", true, true, false, true},
        {"error, authored hidden", false, true, false, false},
        {"none waiting", true, false, true, false},
        {"one waiting", false, false, false, true},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh save: the claim stored by the third row would otherwise leave the
        // fourth with nothing waiting.
        CloseWorld();
        OpenWorld();
        DailyRewardsCalendar calendar = MakeCalendar();
        DailyRewardsCalendar::Use(&calendar);
        if (c.ClaimedToday) {
            // This first start serves only to store today's claim; the start under test comes
            // after the marker has had its frame.
            calendar.Initialize({7, true, nullptr});
            calendar.Claim();
        }
        Engine::SceneObject* dot = _world->CreateObject("Dot");
        dot->SetActive(c.Authored);
        _world->CreateObject("Marker")->AddComponent<Utilities::IntegrationDailyRewards>()->_dailyRewardsGO =
            dot;
        Frames(1);
        calendar.Initialize({c.Error ? 0 : 7, true, nullptr});
        Frames(1);
        EXPECT_EQ(dot->ActiveSelf(), c.Shown) << c.Name;
        // The calendar is local to the loop body, so the global pointer is cleared before it goes.
        DailyRewardsCalendar::Use(nullptr);
    }
}

// The calendar of the home scene is ready before the marker's first frame.
TEST_F(DailyRewardsTest, TheHomeMarkerShowsAWaitingRewardAndAClaimHidesItTillTheNextDay) {
    // Opened before the scene loads, or the init event would be lost.
    ASSERT_TRUE(Engine::Trace::Open(_tracePath));
    LoadHome();
    ASSERT_NE(Marker(), nullptr);
    EXPECT_TRUE(Marker()->ActiveSelf()) << "a fresh save has a reward waiting";

    auto* popup = UI::ScreenTransition::Instance().FindPopup(Content::DAILY_REWARDS_POPUP_NAME);
    ASSERT_NE(popup, nullptr);
    UI::ScreenTransition::Instance().OpenPopup(*popup);
    Frames(20);
    auto* screen = popup->GetComponent<UI::DailyRewardsUI>();
    const int gold = Manager::GameData::Instance().Gold();
    screen->Claim();
    // A second claim on the same day must neither pay nor write a claim event; the event count
    // below relies on it.
    screen->Claim();
    Frames(2);
    EXPECT_EQ(Manager::GameData::Instance().Gold(), gold + 100) << "day 1 pays once";
    EXPECT_FALSE(Marker()->ActiveSelf()) << "a claim hides the marker";
    EXPECT_FALSE(screen->ClaimButton->Interactable);
    EXPECT_TRUE(screen->Days[0].DoneMark->ActiveSelf());

    clock.Set(day0.PlusSeconds(DAY));
    // Nothing here tells the calendar about the new date. The running game has to notice it within
    // these frames.
    Frames(70);
    EXPECT_TRUE(Marker()->ActiveSelf()) << "the next day shows it again while the game runs";
    EXPECT_TRUE(screen->ClaimButton->Interactable);
    const int healing = Data::PowerUpData::Instance().GetPowerUpAt(0);
    screen->Claim();
    EXPECT_EQ(Data::PowerUpData::Instance().GetPowerUpAt(0), healing + 2) << "day 2 gives two healings";
    // One claim on each of days 3 to 7, so no day is missed and the cycle is not restarted.
    for (int d = 2; d < 7; ++d) {
        clock.Set(day0.PlusSeconds(d * DAY));
        Frames(70);
        screen->Claim();
    }
    for (const auto& tile : screen->Days)
        EXPECT_TRUE(tile.DoneMark->ActiveSelf()) << "the seventh claim completes the cycle";
    // One init and one claim on the first day, then a new_day and a claim on each of the six later
    // days: 2 + 12 = 14.
    const auto events = DailyEvents();
    ASSERT_EQ(events.size(), 14u) << "then a new day and a claim for each of the five days after";
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
              (std::vector<std::string>{R"({"ev":"daily","available":1,"action":"init"})",
                                        R"({"ev":"daily","available":0,"action":"claim"})",
                                        R"({"ev":"daily","available":1,"action":"new_day"})",
                                        R"({"ev":"daily","available":0,"action":"claim"})"}));

    // A later launch the same day: the calendar is ready before the marker looks.
    auto store = std::move(_store);
    // The save is held aside while the world closes, then replaces the one OpenWorld made.
    // GameSaver has to point at it before the scene loads, or the calendar would start from
    // another save.
    CloseWorld();
    OpenWorld();
    _store = std::move(store);
    Utilities::GameSaver::Use(_store.get());
    LoadHome();
    EXPECT_FALSE(Marker()->ActiveSelf()) << "nothing waits after today's claim";
}

// A clock far out (past 9999, where the stored date could not be read back, or at year 3000,
// which would lock the calendar until then) is a wrong clock: nothing is claimed, and the
// calendar works again as soon as the clock is right.
TEST_F(DailyRewardsTest, FarYearsAreAWrongClockThatGivesNothingAndLocksNothing) {
    DailyRewardsCalendar calendar = MakeCalendar();
    int granted = 0;
    calendar.Initialize({7, true, [&](int) { ++granted; }});
    for (const char* far : {"10000-01-01T10:00:00Z", "3000-06-01T10:00:00Z", "1969-12-31T10:00:00Z"}) {
        SCOPED_TRACE(far);
        // The five-digit year makes a text of 21 characters and is not parsed; that case adds
        // 2,920,000 days to day0, which lands in the year 10020. The other two have 20 characters.
        // The LL keeps the product, about 2.5e14, out of 32-bit arithmetic.
        const auto t = std::string(far).size() > 20 ? WallTime{day0.UnixMillis + 2920000LL * 86400000, 0}
                                                    : *WallTime::ParseIso(far);
        clock.Set(t);
        EXPECT_TRUE(DailyRewardsCalendar::ClockIsWrong());
        EXPECT_EQ(calendar.AvailableRewards(), 0);
        EXPECT_FALSE(calendar.Claim());
        EXPECT_FALSE(calendar.Claim());
    }
    EXPECT_EQ(granted, 0);
    EXPECT_FALSE(Utilities::GameSaver::IsExist(DailyRewardsCalendar::KEY)) << "nothing dated wrongly was stored";

    // A claim an earlier version stored at year 3000 no longer locks the calendar.
    Utilities::GameSaver::Store().SetRecord(DailyRewardsCalendar::KEY,
                                            R"({"next":2,"last_claim":"3000-06-01T10:00:00.0000000+00:00"})");
    // The stored claim now lies in the future. For a near date that means nothing is available,
    // but a date this far out must not count.
    clock.Set(day0);
    EXPECT_FALSE(DailyRewardsCalendar::ClockIsWrong());
    EXPECT_EQ(calendar.AvailableRewards(), 1);
    EXPECT_TRUE(calendar.Claim());
    EXPECT_FALSE(calendar.Claim());
    EXPECT_EQ(granted, 1);
}

// The reward callback runs inside Claim, so the gold and power-up it adds belong to the same
// exchange as the calendar's record.
TEST_F(DailyRewardsTest, AClaimAndWhatItGivesAreOneExchange) {
    DailyRewardsCalendar calendar = MakeCalendar();
    calendar.Initialize({7, true, [](int) {
                             Manager::GameData::Instance().AddGold(100);
                             Data::PowerUpData::Instance().AddPowerUpAt(0, 1);
                         }});
    EXPECT_EQ(Testing::ExpectAllOrNothing([&] { calendar.Claim(); }), 3) << "the calendar, gold and a power-up";
}
