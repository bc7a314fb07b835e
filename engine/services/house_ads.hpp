#pragma once

#include "engine/services/ads.hpp"

namespace Engine {

// Adverts made on this machine: the game's own "house" banner, interstitial and rewarded video,
// so every advert path can be seen working and nothing leaves the machine. This is the model;
// HouseAdOverlay draws it and takes the player's taps. Time moves only through Tick (real
// seconds: adverts run on while the game is paused).
class HouseAds : public Ads {
public:
    struct Timing {
        float BannerLoadSeconds = 0.3f;
        float InterstitialLoadSeconds = 1.5f;
        // An interstitial can be closed only after this long.
        float CloseDelaySeconds = 2.0f;
        // A rewarded video completes after this long unless skipped.
        float VideoSeconds = 5.0f;
    };
    enum class Showing { Nothing, Interstitial, Video };

    HouseAds() = default;
    explicit HouseAds(Timing timing) : _timing(timing) {}

    bool IsInitialized() const override { return _initialized; }
    void Initialize() override;
    void ShowBanner() override;
    void HideBanner() override { _bannerWanted = false; }
    bool IsInterstitialReady() const override { return _initialized && _interstitialLoaded && _showing == Showing::Nothing; }
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoReady() const override { return _initialized && _showing == Showing::Nothing; }
    void ShowRewardedVideo() override;

    void Tick(float seconds);
    // The interstitial's close button (only once it may close) and the video's skip.
    void Close();
    void Skip();

    bool BannerVisible() const { return _bannerWanted && _bannerLoaded; }
    Showing Current() const { return _showing; }
    bool CanClose() const { return _showing == Showing::Interstitial && _elapsed >= _timing.CloseDelaySeconds; }
    // Whole seconds until the interstitial may close, or the video completes (rounded up).
    int SecondsLeft() const;

private:
    Timing _timing;
    bool _initialized = false;
    bool _bannerWanted = false;
    bool _bannerLoaded = false;
    float _bannerLoadLeft = -1;
    bool _interstitialLoaded = false;
    float _interstitialLoadLeft = -1;
    Showing _showing = Showing::Nothing;
    float _elapsed = 0;
};

} // namespace Engine
