/*
 * Simulates an advert service with timers that Tick moves forward. A load timer below zero is
 * idle; from zero up it is loading, and the tick that takes it below zero finishes the load.
 * _showing admits one full-screen advert at a time, and _elapsed restarts with each. Showing an
 * interstitial uses up the loaded one, and Close starts loading the next.
 */
#include "engine/services/house_ads.hpp"

#include <cmath>

namespace Engine {

void HouseAds::Initialize() {
    if (_initialized) return;
    _initialized = true;
    LoadInterstitial();
}

void HouseAds::ShowBanner() {
    _bannerWanted = true;
    // The banner loads once and stays loaded through HideBanner, so showing it again raises no
    // second OnBannerLoaded.
    if (!_bannerLoaded && _bannerLoadLeft < 0) _bannerLoadLeft = _timing.BannerLoadSeconds;
}

void HouseAds::LoadInterstitial() {
    if (!_initialized || _interstitialLoaded || _interstitialLoadLeft >= 0) return;
    _interstitialLoadLeft = _timing.InterstitialLoadSeconds;
}

void HouseAds::ShowInterstitial() {
    if (!IsInterstitialReady()) return;
    _interstitialLoaded = false;
    _showing = Showing::Interstitial;
    _elapsed = 0;
}

void HouseAds::ShowRewardedVideo() {
    if (!IsRewardedVideoReady()) return;
    _showing = Showing::Video;
    _elapsed = 0;
}

void HouseAds::Tick(float seconds) {
    if (_bannerLoadLeft >= 0) {
        _bannerLoadLeft -= seconds;
        if (_bannerLoadLeft < 0) {
            _bannerLoaded = true;
            OnBannerLoaded.Invoke();
        }
    }
    if (_interstitialLoadLeft >= 0) {
        _interstitialLoadLeft -= seconds;
        if (_interstitialLoadLeft < 0) _interstitialLoaded = true;
    }
    if (_showing == Showing::Nothing) return;
    _elapsed += seconds;
    if (_showing == Showing::Video && _elapsed >= _timing.VideoSeconds) {
        // Cleared before the event, so a handler may show another advert straight away.
        _showing = Showing::Nothing;
        OnRewardedCompleted.Invoke();
    }
}

void HouseAds::Close() {
    if (!CanClose()) return;
    _showing = Showing::Nothing;
    OnInterstitialClosed.Invoke();
    LoadInterstitial();
}

void HouseAds::Skip() {
    if (_showing != Showing::Video) return;
    _showing = Showing::Nothing;
    OnRewardedSkipped.Invoke();
}

int HouseAds::SecondsLeft() const {
    float total = 0;
    if (_showing == Showing::Interstitial) total = _timing.CloseDelaySeconds;
    else if (_showing == Showing::Video) total = _timing.VideoSeconds;
    else return 0;
    const float left = total - _elapsed;
    // With 1.8 of 5 seconds played, 3.2 are left and 4 is returned; 0 appears only when the wait
    // is over.
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

} // namespace Engine
