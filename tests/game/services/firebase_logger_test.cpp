/*
 * Checks what reaches the analytics service when the game logs events, using a recording service
 * in place of a real one. InitFirebase checks the service on its first frame, and FirebaseLogger
 * sends only once the answer is that analytics is available; until then events are dropped. The
 * tests vary when and how that answer comes, then compare the recorded events. The start of the
 * social SDK and the event sent on the player's death are covered at the end.
 */
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/services/recording_analytics.hpp"
#include "engine/services/social_sdk.hpp"
#include "engine/storage/save_store.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/services/firebase_logger.hpp"
#include "game/services/init_facebook.hpp"
#include "game/services/init_firebase.hpp"
#include "tests/support/arena_fixture.hpp"
#include "tests/support/trace_reader.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <unistd.h>

using Engine::AnalyticsStatus;
using Engine::RecordingAnalytics;
using Valdrin::ThirdSDK::FirebaseLogger;
using Valdrin::ThirdSDK::InitFirebase;
using Valdrin::Utilities::LogLevelStatus;
using Event = RecordingAnalytics::Event;

namespace {

class FirebaseLoggerTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Analytics::Use(&analytics); }
    // The world goes first, so that InitFirebase is destroyed while the recorder is still
    // installed.
    void TearDown() override {
        world.reset();
        Engine::Analytics::Use(nullptr);
    }
    // One frame is enough for the check to run, so with an immediate answer analytics is on when
    // this returns. The world owns the returned component.
    InitFirebase* Start() {
        auto* init = world->CreateObject("InitFirebase")->AddComponent<InitFirebase>();
        world->Frame(1.0f / 60);
        return init;
    }

    RecordingAnalytics analytics;
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
};

} // namespace

TEST_F(FirebaseLoggerTest, LevelStatusCarriesOneParameterNamedByTheLevel) {
    Start();
    ASSERT_TRUE(InitFirebase::IsFirebaseInitialized());
    struct Case {
        int level;
        LogLevelStatus status;
        const char* value;
    };
    // The level number is the parameter's name and the status its value: LogLevel(12, Win) records
    // level_status with "12" set to "Win".
    const Case cases[] = {{12, LogLevelStatus::Win, "Win"}, {1, LogLevelStatus::Start, "Start"}, {100, LogLevelStatus::Lose, "Lose"}};
    for (const Case& c : cases) {
        analytics.Events.clear();
        FirebaseLogger::LogLevel(c.level, c.status);
        ASSERT_EQ(analytics.Events.size(), 1u) << c.level;
        EXPECT_EQ(analytics.Events[0], (Event{"level_status", {{std::to_string(c.level), c.value}}}));
    }
    analytics.Events.clear();
    FirebaseLogger::Log(FirebaseLogger::EVENT_WATCH_REWARDED_VIDEO_SKIP);
    EXPECT_EQ(analytics.Events, (std::vector<Event>{{"watch_rewarded_video_skip", {}}}));
}

TEST_F(FirebaseLoggerTest, EventsBeforeTheAnswerAreDroppedNotQueued) {
    // Holds the answer back until Answer is called, which opens the gap in which events are
    // dropped.
    analytics.AnswerLater = true;
    InitFirebase* init = Start();
    EXPECT_EQ(analytics.Checks, 1);
    EXPECT_EQ(init->dependencyStatus, AnalyticsStatus::UnavailableOther);
    FirebaseLogger::LogLevel(3, LogLevelStatus::Start);
    FirebaseLogger::Log("watch_full_screen");
    EXPECT_TRUE(analytics.Events.empty());

    ASSERT_TRUE(analytics.Answer());
    EXPECT_EQ(init->dependencyStatus, AnalyticsStatus::Available);
    FirebaseLogger::LogLevel(12, LogLevelStatus::Win);
    // The whole list is compared, so the two events logged before the answer must not turn up late
    // beside this one.
    EXPECT_EQ(analytics.Events, (std::vector<Event>{{"level_status", {{"12", "Win"}}}}));
}

TEST_F(FirebaseLoggerTest, FailedCheckKeepsAnalyticsOffForGood) {
    analytics.Status = AnalyticsStatus::UnavailableMissing;
    InitFirebase* init = Start();
    EXPECT_EQ(init->dependencyStatus, AnalyticsStatus::UnavailableMissing);
    EXPECT_FALSE(InitFirebase::IsFirebaseInitialized());
    // These frames would give a retry the chance to happen; the check count has to stay at 1.
    for (int i = 0; i < 5; ++i) world->Frame(1.0f / 60);
    FirebaseLogger::LogLevel(1, LogLevelStatus::Lose);
    FirebaseLogger::Log("watch_full_screen");
    EXPECT_TRUE(analytics.Events.empty());
    EXPECT_EQ(analytics.Checks, 1) << "no retry until the game restarts";
}

TEST_F(FirebaseLoggerTest, ALaterCopyLeavesAnalyticsOnAndDoesNotCheckAgain) {
    InitFirebase* first = Start();
    // The second manager destroys itself while it is being added, before any frame runs.
    InitFirebase* copy = world->CreateObject("InitFirebase")->AddComponent<InitFirebase>();
    EXPECT_TRUE(copy->IsDestroyed());
    // Gives the copy's removal time to finish, since that must not clear the initialized state the
    // first manager set.
    for (int i = 0; i < 3; ++i) world->Frame(1.0f / 60);
    EXPECT_EQ(&InitFirebase::Instance(), first);
    EXPECT_TRUE(InitFirebase::IsFirebaseInitialized());
    EXPECT_EQ(analytics.Checks, 1);
}

TEST_F(FirebaseLoggerTest, AnAnswerArrivingAfterTheManagerWentIsIgnored) {
    analytics.AnswerLater = true;
    Start();
    // The check is still unanswered when its manager is destroyed, so the late answer must not
    // switch analytics on.
    world.reset();
    EXPECT_TRUE(analytics.Answer());
    EXPECT_FALSE(InitFirebase::IsFirebaseInitialized());
}

TEST_F(FirebaseLoggerTest, EverySentEventIsTraced) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("valdrin_analytics_trace_" + std::to_string(::getpid()) + ".jsonl");
    // Opened before Start, so the first LogLevel would show up in the trace if it were let
    // through.
    ASSERT_TRUE(Engine::Trace::Open(file));
    FirebaseLogger::LogLevel(4, LogLevelStatus::Win); // not on yet: neither sent nor traced
    Start();
    FirebaseLogger::LogLevel(5, LogLevelStatus::Lose);
    FirebaseLogger::Log("watch_rewarded_video");
    Engine::Trace::Close();

    const std::vector<nlohmann::json> traced = Valdrin::Testing::ReadTrace(file, "analytics");
    std::filesystem::remove(file);
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[0]["name"], "level_status");
    // nlohmann turns the nested pair into an object, {"5":"Lose"}. An event without parameters
    // must carry an empty object, not null.
    EXPECT_EQ(traced[0]["params"], nlohmann::json({{"5", "Lose"}}));
    EXPECT_EQ(traced[1]["name"], "watch_rewarded_video");
    EXPECT_EQ(traced[1]["params"], nlohmann::json::object());
}

TEST(InitFacebook, StartsTheSocialSdkOnceAtItsFirstFrame) {
    Engine::LocalSocialSdk sdk;
    Engine::SocialSdk::Use(&sdk);
    {
        // The inner block ends the world before the SDK pointer is cleared.
        Engine::World world;
        world.CreateObject("InitFacebook")->AddComponent<Valdrin::ThirdSDK::InitFacebook>();
        // Adding the component starts nothing yet. The first frame does, and the two after it must
        // not start the SDK again.
        EXPECT_FALSE(sdk.IsInitialized());
        for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60);
    }
    Engine::SocialSdk::Use(nullptr);
    EXPECT_EQ(sdk.Starts, 1);
}

namespace {
// The recorder is installed before the arena is built and removed after it is gone, so an event
// logged while the arena starts or ends still has a service to go to.
class FirebaseLoggerArenaTest : public Valdrin::Testing::ArenaTest {
protected:
    void SetUp() override {
        Engine::Analytics::Use(&analytics);
        ArenaTest::SetUp();
    }
    void TearDown() override {
        ArenaTest::TearDown();
        Engine::Analytics::Use(nullptr);
    }
    RecordingAnalytics analytics;
};
} // namespace

TEST_F(FirebaseLoggerArenaTest, ThePlayersDeathReportsALossOfTheCurrentLevel) {
    // The manager's check runs within the frames below; without it the loss would be dropped.
    _world->CreateObject("InitFirebase")->AddComponent<InitFirebase>();
    Frames(60); // past the spawn protection
    // Read before the kill, so the expected name is the level being played at that moment.
    const int level = Valdrin::Manager::GameData::Instance().CurrentLevel();
    auto* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    player->TakeDamage(nullptr, 100000, 2.0f);
    ASSERT_FALSE(player->IsAlive());
    // Comparing the whole list also shows that nothing else was logged during the 60 frames, and
    // that one death is reported once.
    EXPECT_EQ(analytics.Events, (std::vector<Event>{{"level_status", {{std::to_string(level), "Lose"}}}}));
}
