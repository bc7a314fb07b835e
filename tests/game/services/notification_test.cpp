/*
 * Checks the reminders that call a player back: scheduled on the first launch for 1, 3 and 7 days
 * later, cancelled once due and given up after the last. A launch is played by loading the main
 * menu in a new world on the same save, with the clock moved by hand in between. What is pending
 * is then read from the save by a separate service object. The parsing of WallTime text, the form
 * in which the first day is stored, is tested here too.
 */
#include "engine/core/trace.hpp"
#include "engine/services/local_notifications.hpp"
#include "engine/services/wall_clock.hpp"
#include "engine/storage/save_store.hpp"
#include "game/content/scenes.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/services/init_notification.hpp"
#include "tests/support/config_fixture.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using Engine::WallTime;
using Valdrin::ThirdSDK::InitNotification;
using Valdrin::Utilities::GameKey;
using Valdrin::Utilities::GameSaver;

namespace {

constexpr double DAY = 86400;

// A scripted service whose start-up can fail; otherwise it keeps its reminders as the stored one.
class ScriptedNotifications : public Engine::StoredNotifications {
public:
    using StoredNotifications::StoredNotifications;
    // Only the start-up is replaced, so scheduling and reading still work on the record in the
    // save.
    bool Initialize() override { return Ready; }
    bool Ready = true;
};

class NotificationTest : public Valdrin::Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Engine::WallClock::Use(&clock);
    }
    void TearDown() override {
        WorldTest::TearDown();
        Engine::WallClock::Use(nullptr);
        Engine::LocalNotifications::Use(nullptr);
    }
    // A launch of the game on the same save at the clock's time.
    void Launch() {
        // The first launch uses the world SetUp opened. Later ones take the store out before the
        // world closes, put it in place of the new world's own and point GameSaver at it before
        // the scene loads. Without that each launch would be a first one.
        if (_launched) {
            auto store = std::move(_store);
            CloseWorld();
            OpenWorld();
            _store = std::move(store);
            GameSaver::Use(_store.get());
        }
        _launched = true;
        Valdrin::Content::RegisterScenes(*_world, &Valdrin::Testing::ShippedConfig());
        _world->LoadScene(Valdrin::Utilities::GameConst::MAIN_MENU_SCENE);
        Frames(2);
    }
    std::vector<int> PendingIds() {
        std::vector<int> ids;
        for (const auto& n : Stored().Pending())
            ids.push_back(n.Id);
        return ids;
    }
    // A new service object for each call remembers nothing from the launch, so what it lists comes
    // from the save.
    Engine::StoredNotifications Stored() {
        return Engine::StoredNotifications([]() -> Engine::SaveStore& { return GameSaver::Store(); });
    }

    const WallTime day0 = *WallTime::ParseIso("2026-03-02T10:00:00.0000000+01:00");
    Engine::SetWallClock clock{day0};
    bool _launched = false;
};

} // namespace

TEST(WallTimeTest, RoundTripTextAndRefusals) {
    // Seven fraction digits are read, but time is held in milliseconds, so .1234567 comes back as
    // .1230000. The offset is kept.
    const auto t = WallTime::ParseIso("2026-12-24T10:00:00.1234567+01:00");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ToIso(), "2026-12-24T10:00:00.1230000+01:00");
    EXPECT_EQ(WallTime::ParseIso("2026-12-24T09:00:00Z")->UnixMillis,
              WallTime::ParseIso("2026-12-24T10:00:00+01:00")->UnixMillis);
    // 2024 is a leap year, so 29 February parses, and one second after 23:59:59 carries over into
    // March.
    EXPECT_EQ(WallTime::ParseIso("2024-02-29T23:59:59-05:30")->PlusSeconds(1).ToIso(),
              "2024-03-01T00:00:00.0000000-05:30");
    // Refused in turn: no text, a word, 29 February in a year without one, a space for the T, hour
    // 24, a one-digit offset hour, a point without digits, and text after the Z.
    for (const char* bad :
         {"", "yesterday", "2026-02-29T10:00:00", "2026-12-24 10:00:00", "2026-12-24T24:00:00",
          "2026-12-24T10:00:00+1:00", "2026-12-24T10:00:00.+01:00", "2026-12-24T10:00:00Zjunk"})
        EXPECT_FALSE(WallTime::ParseIso(bad)) << bad;
}

// First launch at day 0, 10:00; later launches at day 1, 2 days 5 hours, 3 and 8.
TEST_F(NotificationTest, RemindersAreScheduledCancelledWhenDueAndLeftAloneAfterTheLastDay) {
    Launch();
    EXPECT_EQ(GameSaver::GetString(GameKey::KEY_FIRST_DAY_OPEN, ""), "2026-03-02T10:00:00.0000000+01:00");
    const auto pending = Stored().Pending();
    ASSERT_EQ(pending.size(), 3u);
    // A reminder's id is also its number of days after the first launch, so one list serves to
    // check both ids and fire times.
    const int days[] = {1, 3, 7};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pending[i].Id, days[i]);
        EXPECT_EQ(pending[i].FireUnixMillis, day0.PlusSeconds(days[i] * DAY).UnixMillis);
        EXPECT_EQ(pending[i].Title, "Valdrin");
    }
    EXPECT_EQ(pending[2].Text, "Long time no see, let's play!");

    // Reminder 1 falls due exactly 24 hours after the first launch, and a launch at that very
    // moment already removes it.
    clock.Set(day0.PlusSeconds(1 * DAY));
    Launch();
    EXPECT_EQ(InitNotification::Instance().CurrentDayApart(), 1);
    EXPECT_EQ(PendingIds(), (std::vector<int>{3, 7}));

    // 53 hours count as 2 whole days. No reminder belongs to day 2, so the list stays as it was.
    clock.Set(day0.PlusSeconds(2 * DAY + 5 * 3600));
    Launch();
    EXPECT_EQ(InitNotification::Instance().CurrentDayApart(), 2);
    EXPECT_EQ(PendingIds(), (std::vector<int>{3, 7}));

    clock.Set(day0.PlusSeconds(3 * DAY));
    Launch();
    EXPECT_EQ(PendingIds(), (std::vector<int>{7}));
    // Reminder 7 is still ahead, so the done flag must not be stored yet.
    EXPECT_FALSE(GameSaver::IsExist(GameKey::KEY_DONE_NOTIFICATION));

    clock.Set(day0.PlusSeconds(8 * DAY));
    Launch();
    EXPECT_TRUE(InitNotification::Instance().DoneShow());
    EXPECT_EQ(GameSaver::GetInt(GameKey::KEY_DONE_NOTIFICATION, 0), 1);
    // By the clock this is day 0 again, with all three reminders ahead. The stored flag has to win
    // over the day count.
    clock.Set(day0.PlusSeconds(0.5 * DAY));
    Launch();
    EXPECT_TRUE(InitNotification::Instance().DoneShow()) << "done for good";
}

TEST_F(NotificationTest, AReminderDueWhileTheGameRunsShowsAsAToast) {
    Launch();
    const auto trace =
        std::filesystem::temp_directory_path() / ("valdrin_notify_" + std::to_string(::getpid()) + ".jsonl");
    // Opened after the launch, so only what happens from here on is collected.
    ASSERT_TRUE(Engine::Trace::Open(trace));
    // One second before reminder 1 is due, then exactly on it. Each time the frames let the
    // running game look at the clock.
    clock.Set(day0.PlusSeconds(1 * DAY - 1));
    Frames(70);
    clock.Set(day0.PlusSeconds(1 * DAY));
    Frames(70);
    Engine::Trace::Close();
    std::ifstream in(trace);
    std::string all, line;
    // Keeps the delivery and toast lines, each cut from its frame field on, and joins them into
    // one text to search.
    while (std::getline(in, line))
        if (line.find("\"ev\":\"notification\"") != std::string::npos ||
            line.find("\"ev\":\"inform\"") != std::string::npos)
            all += line.substr(line.find("\"frame\""));
    std::filesystem::remove(trace);
    EXPECT_NE(all.find("\"id\":1,\"action\":\"deliver\""), std::string::npos) << all;
    EXPECT_NE(all.find("One day apart, let's shoot 'em all and receive gifts!"), std::string::npos) << all;
    EXPECT_EQ(PendingIds(), (std::vector<int>{3, 7}));
}

TEST_F(NotificationTest, ADamagedFirstDayOrAFailedStartIsAFirstLaunchAgain) {
    GameSaver::SetString(GameKey::KEY_FIRST_DAY_OPEN, "24/12/2026 10:00");
    // The store is looked up through GameSaver at the time of the call, so this one object goes on
    // working after the second Launch has opened a new world.
    ScriptedNotifications scripted([]() -> Engine::SaveStore& { return GameSaver::Store(); });
    scripted.Ready = false;
    // Has to be in place before Launch, which runs the start-up this test wants to fail.
    Engine::LocalNotifications::Use(&scripted);
    Launch();
    EXPECT_TRUE(PendingIds().empty());
    EXPECT_EQ(GameSaver::GetString(GameKey::KEY_FIRST_DAY_OPEN, ""), "24/12/2026 10:00")
        << "nothing is stored while the reminders could not be scheduled";

    scripted.Ready = true;
    // With the service working, the damaged date is replaced by this launch's time, 22:00 on 2
    // March, and all three reminders are scheduled.
    clock.Set(day0.PlusSeconds(DAY / 2));
    Launch();
    EXPECT_EQ(PendingIds(), (std::vector<int>{1, 3, 7}));
    EXPECT_EQ(GameSaver::GetString(GameKey::KEY_FIRST_DAY_OPEN, ""), day0.PlusSeconds(DAY / 2).ToIso());
}

// TakeDue answers from what it parsed last while the record is unchanged: a reminder written by
// another copy of the service (or a save restored under it) must still come due.
TEST_F(NotificationTest, AReminderWrittenBehindTheServicesBackStillComesDue) {
    auto store = Engine::SaveStore::OpenInMemory();
    auto service = [&]() -> Engine::SaveStore& { return *store; };
    Engine::StoredNotifications reader(service);
    Engine::StoredNotifications writer(service);
    ASSERT_TRUE(writer.Schedule(3600, "T", "later", 1));
    // Makes the reader parse a record that holds only the reminder an hour ahead. What it
    // remembers from this must not hide the one written next.
    EXPECT_TRUE(reader.TakeDue().empty());
    // A delay of -1 second puts the fire time just before now, so the reminder is due at once.
    ASSERT_TRUE(writer.Schedule(-1, "T", "now", 2));
    const auto due = reader.TakeDue();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].Id, 2);
    // Taking a due reminder removes it, so a second call has nothing to give.
    EXPECT_TRUE(reader.TakeDue().empty());
    // Deleting the record also drops the reminder still waiting under id 1. The same id is then
    // scheduled anew and must be seen.
    ASSERT_TRUE(store->Delete(Engine::StoredNotifications::KEY));
    EXPECT_TRUE(reader.TakeDue().empty());
    ASSERT_TRUE(writer.Schedule(-1, "T", "again", 1));
    ASSERT_EQ(reader.TakeDue().size(), 1u);
}
