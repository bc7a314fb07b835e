/*
 * Drives the built-in ads through their life with a hand-fed clock: nothing shows before
 * Initialize, loading takes time, and a shown ad ends by Close, by Skip or by running out. Heard
 * collects the events in the order they fire, and Advance passes the time between the steps of a
 * test. The captions are checked against the same state, so the text on screen and the rules of
 * the ad must agree. Short tests for network reachability and for the banner height follow.
 */
#include "engine/services/house_ads.hpp"
#include "engine/services/house_ad_overlay.hpp"
#include "engine/services/network.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::HouseAds;

// The callbacks hold the address of this object, so it must not be copied or moved once Listen has
// run.
struct Heard {
    std::vector<std::string> Events;
    void Listen(HouseAds& ads) {
        ads.OnBannerLoaded.Subscribe(this, [this] { Events.push_back("banner"); });
        ads.OnInterstitialClosed.Subscribe(this, [this] { Events.push_back("closed"); });
        ads.OnRewardedCompleted.Subscribe(this, [this] { Events.push_back("completed"); });
        ads.OnRewardedSkipped.Subscribe(this, [this] { Events.push_back("skipped"); });
    }
};

// Time goes in tenths, rounded up to a whole tick: 2.05 seconds become 21 ticks, about 2.1 s.
void Advance(HouseAds& ads, float seconds) {
    for (float t = 0; t < seconds; t += 0.1f) ads.Tick(0.1f);
}

} // namespace

TEST(HouseAdsTest, InterstitialLoadsThenClosesOnlyAfterItsDelay) {
    HouseAds ads;
    Heard heard;
    heard.Listen(ads);
    ads.ShowInterstitial();
    EXPECT_EQ(ads.Current(), HouseAds::Showing::Nothing) << "nothing before the service starts";
    ads.Initialize();
    EXPECT_FALSE(ads.IsInterstitialReady()) << "loading takes a moment";
    Advance(ads, 2);
    ASSERT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    EXPECT_EQ(ads.Current(), HouseAds::Showing::Interstitial);
    EXPECT_EQ(Engine::HouseAdOverlay::CloseCaption(ads), "Close in 2");
    ads.Close();
    EXPECT_EQ(ads.Current(), HouseAds::Showing::Interstitial) << "the close button waits";
    Advance(ads, 2.1f);
    EXPECT_EQ(Engine::HouseAdOverlay::CloseCaption(ads), "Close");
    ads.Close();
    EXPECT_EQ(ads.Current(), HouseAds::Showing::Nothing);
    EXPECT_FALSE(ads.IsInterstitialReady()) << "a shown interstitial is used up; the next one loads";
    Advance(ads, 2);
    EXPECT_TRUE(ads.IsInterstitialReady());
    EXPECT_EQ(heard.Events, std::vector<std::string>{"closed"});
}

TEST(HouseAdsTest, VideoCountsDownToItsRewardOrIsSkippedForNothingOneAtATime) {
    HouseAds ads;
    Heard heard;
    heard.Listen(ads);
    ads.Initialize();
    // No time has passed since Initialize: unlike the interstitial, the video is ready at once.
    ads.ShowRewardedVideo();
    EXPECT_EQ(Engine::HouseAdOverlay::CountdownCaption(ads), "Reward in 5");
    EXPECT_FALSE(ads.IsRewardedVideoReady()) << "one video at a time";
    Advance(ads, 2.05f);
    // About 2.9 of the 5 seconds are left, and the caption rounds up to whole seconds.
    EXPECT_EQ(Engine::HouseAdOverlay::CountdownCaption(ads), "Reward in 3");
    ads.Skip();
    EXPECT_EQ(heard.Events, std::vector<std::string>{"skipped"});
    Advance(ads, 5);
    EXPECT_EQ(heard.Events, std::vector<std::string>{"skipped"}) << "a skipped video never completes";

    ads.ShowRewardedVideo();
    Advance(ads, 5.1f);
    // The video has already run out and paid its reward, so this late skip must add no event.
    ads.Skip();
    EXPECT_EQ(heard.Events, (std::vector<std::string>{"skipped", "completed"}));
}

TEST(HouseAdsTest, BannerLoadsOnceAndShowsOnlyWhileWanted) {
    HouseAds ads;
    Heard heard;
    heard.Listen(ads);
    ads.Initialize();
    ads.ShowBanner();
    EXPECT_FALSE(ads.BannerVisible());
    // The wish to show the banner came before it was loaded; it is remembered and takes effect
    // when loading ends.
    Advance(ads, 0.5f);
    EXPECT_TRUE(ads.BannerVisible());
    ads.HideBanner();
    EXPECT_FALSE(ads.BannerVisible());
    ads.ShowBanner();
    EXPECT_TRUE(ads.BannerVisible()) << "a loaded banner shows at once";
    Advance(ads, 1);
    EXPECT_EQ(heard.Events, std::vector<std::string>{"banner"});
}

TEST(NetworkTest, LocalIsOnlineUnlessToldOffline) {
    EXPECT_TRUE(Engine::LocalNetwork().IsReachable());
    EXPECT_FALSE(Engine::LocalNetwork(true).IsReachable());
    EXPECT_TRUE(Engine::Network::Current().IsReachable()) << "the default counts as online";
}

TEST(AdsTest, BannerHeightFollowsTheScreenHeightAndDensity) {
    struct Case {
        int Height;
        float Dpi;
        int Pixels;
    };
    // The height is first turned into units of 1/160 inch: up to 400 units gives a banner of 32,
    // up to 720 gives 50, above that 90, and the result is scaled back to pixels. So 1081 px at
    // 240 dpi is 720.7 units, just over the limit, and 90 * 1.5 = 135; 600 px at 200 dpi is 480
    // units, and 50 * 1.25 = 62.5 comes down to 62.
    for (const Case c : {Case{2000, 320, 180}, Case{1000, 320, 100}, Case{700, 320, 64}, Case{720, 160, 50},
                         Case{1080, 160, 90}, Case{400, 160, 32}, Case{1081, 240, 135}, Case{600, 200, 62}}) {
        EXPECT_EQ(Engine::Ads::BannerHeightPixels(c.Height, c.Dpi), c.Pixels) << c.Height << " px at " << c.Dpi;
    }
}
