/*
 * Stands between the game and the advertising service, passing on banner, interstitial and
 * rewarded video requests and tracing what became of them. OnCreate starts the service and
 * OnFirstFrame subscribes to its events. A rewarded request stores its two callbacks, starts a
 * timer and sets _waiting. Completion, skip and time-out then all meet in Answer, where the first
 * to arrive settles the request.
 */
#include "game/services/ads_manager.hpp"

#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/services/ads.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/services/firebase_logger.hpp"

#include <string>

namespace Valdrin::ThirdSDK {

namespace {

void TraceAd(const char* kind, const char* action, const char* result) {
    if (Engine::Trace::On()) Engine::Trace::Emit("ad", {{"kind", kind}, {"action", action}, {"result", result}});
}

void Report(const char* eventName, const char* kind, const char* result) {
    FirebaseLogger::Log(eventName, {{"kind", kind}, {"result", result}});
}

} // namespace

void AdsManager::OnCreate() {
    PersistentSingleton::OnCreate();
    // Only the object holding the singleton goes on. OnFirstFrame repeats the test, so a duplicate
    // does not subscribe and handle each advert event twice.
    if (!IsInstance()) return;
    Engine::Ads& ads = Engine::Ads::Current();
    if (!ads.IsInitialized()) ads.Initialize();
}

void AdsManager::OnFirstFrame() {
    if (!IsInstance()) return;
    Engine::Ads& ads = Engine::Ads::Current();
    ads.OnBannerLoaded.Subscribe(this, [this] {
        // The service may report a loaded banner again, and this flag keeps our own event to a
        // single raise.
        if (_isLoadedBanner) return;
        _isLoadedBanner = true;
        TraceAd("banner", "load", "loaded");
        OnBannerLoaded.Invoke();
    });
    ads.OnInterstitialClosed.Subscribe(this, [] {
        Logger::ExtendLog::Log("Interstitial ad has been closed.");
        TraceAd("interstitial", "close", "closed");
    });
    ads.OnRewardedCompleted.Subscribe(this, [this] { Answer(true, "completed"); });
    ads.OnRewardedSkipped.Subscribe(this, [this] { Answer(false, "skipped"); });
}

void AdsManager::ShowBanner() {
    Engine::Ads::Current().ShowBanner();
    TraceAd("banner", "show", "shown");
    Report(FirebaseLogger::EVENT_SHOW_BANNER, "banner", "shown");
}

void AdsManager::HideBanner() {
    Engine::Ads::Current().HideBanner();
    TraceAd("banner", "hide", "hidden");
}

void AdsManager::ShowInterstitial() {
    Engine::Ads& ads = Engine::Ads::Current();
    if (!ads.IsInterstitialReady()) {
        // This call shows nothing, but the load it starts can make a later call succeed. Only an
        // advert really shown is reported to analytics.
        ads.LoadInterstitial();
        TraceAd("interstitial", "show", "not_ready");
        return;
    }
    ads.ShowInterstitial();
    TraceAd("interstitial", "show", "shown");
    Report(FirebaseLogger::EVENT_WATCH_FULL_SCREEN, "interstitial", "shown");
}

bool AdsManager::IsRewardedVidReady() {
    const bool ready = Engine::Ads::Current().IsRewardedVideoReady();
    Logger::ExtendLog::Log(std::string("Rewarded Video is available: ") + (ready ? "true" : "false"));
    return ready;
}

void AdsManager::ShowRewardedVid(std::function<void()> completeAction, std::function<void()> skipAction) {
    // Leaves before touching the stored callbacks, so a refused request does not disturb one still
    // waiting.
    if (!IsRewardedVidReady()) {
        TraceAd("rewarded", "show", "not_ready");
        return;
    }
    _onCompleteVideoEvent = std::move(completeAction);
    _onSkipVideoEvent = std::move(skipAction);
    // The callbacks, this flag and the timer are all set before the video starts, so an answer
    // given during the call to ShowRewardedVideo is still accepted.
    _waiting = true;
    auto& scheduler = GetWorld().GetScheduler();
    // An earlier request's timer would otherwise fire during this one and end it as skipped.
    scheduler.Cancel(_timeout);
    // Runs on unscaled time, so a paused or slowed game does not hold it back.
    _timeout = scheduler.AfterUnscaled(VIDEO_ANSWER_TIMEOUT, [this] { Answer(false, "timeout"); }, this);
    Engine::Ads::Current().ShowRewardedVideo();
    TraceAd("rewarded", "show", "started");
    Report(FirebaseLogger::EVENT_WATCH_REWARDED_VIDEO, "rewarded", "started");
}

void AdsManager::Answer(bool completed, const char* result) {
    if (!_waiting) {
        // A late answer after the time-out, or one nobody asked for: its request is over.
        TraceAd("rewarded", "answer", "ignored");
        return;
    }
    // Cleared before the action runs. If the action asks for another video, that request sets the
    // flag again and it must stay set.
    _waiting = false;
    GetWorld().GetScheduler().Cancel(_timeout);
    // Taken out first: the action may ask for the next video, which must keep its own callbacks.
    auto action = std::move(completed ? _onCompleteVideoEvent : _onSkipVideoEvent);
    // A moved-from std::function has no specified content, so both are emptied explicitly. This
    // also releases whatever the unused callback captured.
    _onCompleteVideoEvent = nullptr;
    _onSkipVideoEvent = nullptr;
    TraceAd("rewarded", "answer", result);
    if (action) action();
    Report(completed ? FirebaseLogger::EVENT_WATCH_REWARDED_VIDEO_SUCCESS : FirebaseLogger::EVENT_WATCH_REWARDED_VIDEO_SKIP,
           "rewarded", result);
}

} // namespace Valdrin::ThirdSDK
