#pragma once

#include "engine/core/event.hpp"
#include "engine/timing/scheduler.hpp"
#include "game/foundation/singleton.hpp"

#include <functional>

namespace Valdrin::ThirdSDK {

// The game's only door to the advertising service: starts it, shows and hides the banner, shows
// an interstitial when one is loaded, and runs one rewarded video at a time, calling back the
// screen that asked for it. Every advert is reported to analytics and traced as `ad`.
//
// The callbacks of a video belong to that one request: both are replaced by every request (an
// absent skip action means "nothing on skip", never an earlier screen's action) and both are
// cleared by the first answer. A video the service never answers counts as skipped after
// VIDEO_ANSWER_TIMEOUT real seconds, so no screen waits on it for ever.
class AdsManager : public Utilities::PersistentSingleton<AdsManager> {
public:
    static constexpr float VIDEO_ANSWER_TIMEOUT = 40;

    bool IsLoadedBanner() const { return _isLoadedBanner; }
    // Raised once the first banner has loaded (the power-up bar makes room for it).
    static inline Engine::Event<> OnBannerLoaded;

    void ShowBanner();
    void HideBanner();
    // Shows a loaded interstitial; with none loaded only asks for one.
    void ShowInterstitial();
    bool IsRewardedVidReady();
    // Does nothing (and calls nothing back) when no video is ready.
    void ShowRewardedVid(std::function<void()> completeAction, std::function<void()> skipAction = {});
    // A video was asked for and has not answered yet.
    bool IsWaitingForVideo() const { return _waiting; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void Answer(bool completed, const char* result);

    std::function<void()> _onCompleteVideoEvent;
    std::function<void()> _onSkipVideoEvent;
    bool _isLoadedBanner = false;
    bool _waiting = false;
    Engine::CallHandle _timeout;
};

} // namespace Valdrin::ThirdSDK
