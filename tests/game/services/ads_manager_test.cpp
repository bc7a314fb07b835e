/*
 * Drives the ads manager against a scripted ad service and a recording analytics backend, so each
 * test gives the ad's answer by hand and compares the callbacks run and the events sent. The
 * fixture puts both services in place, starts analytics and the manager in a small world, runs one
 * frame and then clears the events, so a test sees only what its own requests cause. Rewarded
 * videos are followed through completion, skip, time-out and no video ready; interstitials and
 * banners through their show calls.
 */
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/services/recording_analytics.hpp"
#include "engine/services/scripted_ads.hpp"
#include "game/services/ads_manager.hpp"
#include "game/services/firebase_logger.hpp"
#include "game/services/init_firebase.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Valdrin::ThirdSDK::AdsManager;

namespace {

class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Analytics::Use(&analytics);
        Engine::Ads::Use(&ads);
        Engine::SceneObject* sdk = world->CreateObject("Sdk");
        // Analytics has to be on before the manager reports anything, because the logger drops
        // events sent earlier.
        sdk->AddComponent<Valdrin::ThirdSDK::InitFirebase>();
        manager = sdk->AddComponent<AdsManager>();
        world->Frame(1.0f / 60);
        analytics.Events.clear();
    }
    void TearDown() override {
        // The world goes first, so its components are destroyed while the services they may still
        // call are installed.
        world.reset();
        Engine::Ads::Use(nullptr);
        Engine::Analytics::Use(nullptr);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        // Each event becomes its name and the value of its last parameter, such as
        // "show_banner:shown". An event without parameters must not reach this, as back() needs at
        // least one.
        for (const auto& e : analytics.Events) out.push_back(e.Name + ":" + e.Params.back().Value);
        return out;
    }

    Engine::RecordingAnalytics analytics;
    Engine::ScriptedAds ads;
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    AdsManager* manager = nullptr;
    std::vector<std::string> ran;
};

} // namespace

TEST_F(AdsManagerTest, EachRequestOwnsItsCallbacksAndTheFirstAnswerEndsThem) {
    EXPECT_TRUE(ads.IsInitialized()) << "the manager starts the service";
    manager->ShowRewardedVid([this] { ran.push_back("a done"); }, [this] { ran.push_back("a skip"); });
    ads.Complete();
    // A request without a skip action must not inherit the first screen's.
    manager->ShowRewardedVid([this] { ran.push_back("b done"); });
    // If the first request's actions were kept, "a skip" would turn up in the list here.
    ads.Skip();
    ads.Complete(); // an answer nobody waits for
    EXPECT_EQ(ran, std::vector<std::string>{"a done"});
    EXPECT_EQ(Names(), (std::vector<std::string>{"watch_rewarded_video:started", "watch_rewarded_video_success:completed",
                                                 "watch_rewarded_video:started", "watch_rewarded_video_skip:skipped"}));

    ads.RewardedReady = false;
    manager->ShowRewardedVid([this] { ran.push_back("c done"); }, [this] { ran.push_back("c skip"); });
    EXPECT_FALSE(manager->IsWaitingForVideo()) << "no video ready: nothing asked, nothing called back";
    // Still two: the third request never reached the service.
    EXPECT_EQ(ads.VideosShown, 2);
}

TEST_F(AdsManagerTest, AVideoThatNeverAnswersTimesOutToSkipped) {
    manager->ShowRewardedVid([this] { ran.push_back("done"); }, [this] { ran.push_back("skip"); });
    world->GetClock().SetTimeScale(0); // a paused game does not hold the time-out back
    // Stops ten frames short of the time-out at 60 frames a second; the twenty frames further down
    // then cross it, which leaves room for rounding in the summed frame times.
    for (int f = 0; f < static_cast<int>(AdsManager::VIDEO_ANSWER_TIMEOUT * 60) - 10; ++f) world->Frame(1.0f / 60);
    EXPECT_TRUE(ran.empty());
    for (int f = 0; f < 20; ++f) world->Frame(1.0f / 60);
    EXPECT_EQ(ran, std::vector<std::string>{"skip"});
    ads.Complete(); // too late: the request is over
    EXPECT_EQ(ran, std::vector<std::string>{"skip"});
    EXPECT_EQ(Names().back(), "watch_rewarded_video_skip:timeout");
}

TEST_F(AdsManagerTest, InterstitialShowsWhenLoadedAndOtherwiseOnlyAsksForOne) {
    manager->ShowInterstitial();
    EXPECT_EQ(ads.InterstitialsShown, 0);
    EXPECT_EQ(ads.InterstitialLoads, 1);
    EXPECT_TRUE(analytics.Events.empty()) << "nothing shown, nothing reported";
    ads.InterstitialReady = true;
    manager->ShowInterstitial();
    EXPECT_EQ(ads.InterstitialsShown, 1);
    manager->ShowBanner();
    EXPECT_TRUE(manager->IsLoadedBanner());
    EXPECT_EQ(Names(), (std::vector<std::string>{"watch_full_screen:shown", "show_banner:shown"}));
}
