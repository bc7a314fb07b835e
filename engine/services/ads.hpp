#pragma once

#include "engine/core/event.hpp"

namespace Engine {

// The advertising service: a banner at the bottom of the screen, full-screen interstitials and
// rewarded videos. The program installs one implementation with Use(); until it does the empty
// one answers "not ready" to everything and shows nothing.
//
// Notifications arrive on the main thread. At most one rewarded video plays at a time: while one
// plays IsRewardedVideoReady answers false and a second ShowRewardedVideo is ignored.
class Ads {
public:
    virtual ~Ads() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;

    // At the bottom of the screen, in the service's adaptive size. OnBannerLoaded follows once
    // one has loaded (possibly frames later).
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    // Shows the loaded interstitial; OnInterstitialClosed when the player closes it.
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoReady() const = 0;
    // Exactly one of OnRewardedCompleted and OnRewardedSkipped follows, unless the service
    // never answers (a lost connection): callers must not wait for ever.
    virtual void ShowRewardedVideo() = 0;

    Event<> OnBannerLoaded;
    Event<> OnInterstitialClosed;
    Event<> OnRewardedCompleted;
    Event<> OnRewardedSkipped;

    // The adaptive banner's height in pixels on a screen `screenHeight` pixels high: 90, 50 or 32
    // density-independent pixels for screens above 720, above 400, and below.
    static int BannerHeightPixels(int screenHeight, float dpi = DEFAULT_DPI);
    // What a desktop screen counts as: one pixel per density-independent pixel.
    static constexpr float DEFAULT_DPI = 160;

    static Ads& Current();
    // Null goes back to the empty one. The caller keeps ownership and must unbind before the
    // object goes.
    static void Use(Ads* ads);
};

class NoAds : public Ads {
public:
    bool IsInitialized() const override { return true; }
    void Initialize() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    bool IsInterstitialReady() const override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
    bool IsRewardedVideoReady() const override { return false; }
    void ShowRewardedVideo() override {}
};

} // namespace Engine
