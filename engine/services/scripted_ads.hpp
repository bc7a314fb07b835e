/*
 * Stands in for the advert service by splitting each advert into two steps. The code under test
 * calls the show methods, which only check the readiness flags and record what happened; the test
 * later calls CloseInterstitial, Complete or Skip to raise the event that ends the advert.
 */
#pragma once

#include "engine/services/ads.hpp"

namespace Engine {

// For tests: adverts that are ready or not as set, and a rewarded video that answers only when
// the test says so (Complete, Skip), or never.
class ScriptedAds : public Ads {
public:
    bool BannerReady = true;
    bool InterstitialReady = false;
    bool RewardedReady = true;

    bool BannerShown = false;
    bool BannerLoaded = false;
    int InterstitialsShown = 0;
    int InterstitialLoads = 0;
    int VideosShown = 0;
    bool VideoPlaying = false;

    bool IsInitialized() const override { return _initialized; }
    void Initialize() override { _initialized = true; }
    void ShowBanner() override {
        BannerShown = true;
        // Hiding leaves BannerLoaded set, so showing the banner again does not raise the event
        // twice.
        if (BannerReady && !BannerLoaded) {
            BannerLoaded = true;
            OnBannerLoaded.Invoke();
        }
    }
    void HideBanner() override { BannerShown = false; }
    bool IsInterstitialReady() const override { return InterstitialReady; }
    void LoadInterstitial() override { ++InterstitialLoads; }
    void ShowInterstitial() override {
        if (!InterstitialReady) return;
        // Used up by showing: LoadInterstitial only counts, so the test must set this again.
        InterstitialReady = false;
        ++InterstitialsShown;
    }
    void CloseInterstitial() { OnInterstitialClosed.Invoke(); }
    bool IsRewardedVideoReady() const override { return RewardedReady && !VideoPlaying; }
    void ShowRewardedVideo() override {
        if (!IsRewardedVideoReady()) return;
        VideoPlaying = true;
        ++VideosShown;
    }
    void Complete() {
        // Cleared before the event, so a listener may start the next video from inside it.
        VideoPlaying = false;
        OnRewardedCompleted.Invoke();
    }
    void Skip() {
        VideoPlaying = false;
        OnRewardedSkipped.Invoke();
    }

private:
    bool _initialized = false;
};

} // namespace Engine
