#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/interval_timer.hpp"
#include "engine/timing/scheduler.hpp"
#include "engine/timing/tween.hpp"

#include <string>
#include <string_view>

namespace Engine {
class Button;
class Label;
class SceneObject;
} // namespace Engine

namespace Valdrin::UI {

// After a death: the offer to come back into the running level, once per visit, for a video's
// worth of gold (offers.json "gold_per_video") or a rewarded video, while a countdown runs; the
// restart panel when the offer is used up, declined or runs out.
//
// The offer opens OFFER_DELAY after the death. That call is kept, cancelled by ResetRevive, and
// counts as busy (InBusiness), so no pause, restart or second offer can slip in between: a stale
// offer over a restarted level would revive a second player. A video answered after the offer
// closed revives nobody.
class ReviveUI : public Engine::Component {
public:
    static constexpr float OFFER_DELAY = 0.5f;
    static constexpr float PULSE_SECONDS = 0.35f;
    static constexpr float PULSE_SCALE = 1.3f;

    int _secondReviveOn = 5;
    Engine::Ref<Engine::Label> countDownText;
    Engine::Ref<Engine::SceneObject> panelRestart;
    Engine::Ref<Engine::SceneObject> panelRevive;
    Engine::Ref<Engine::Button> watchAdsButton;
    Engine::Ref<Engine::Button> spendGoldButton;
    Engine::Ref<Engine::Button> cancelGoldButton;
    // The notices opened from the offer ("PopUpNotEnoughGold", "PopUpAdsNotAvailable"): the
    // countdown holds while one is up.
    Engine::Ref<Engine::SceneObject> PanelNotice;
    Engine::Ref<Engine::Label> NoticeText;

    void OnPlayerDie();
    void SpendGold();
    void WatchAds();
    void Cancel();
    void CancelPopup();
    void BackPopUp();
    void AdsClose();
    bool InBusiness() const;
    void ResetRevive();
    // For pictures and tests: "PanelRevive" (the offer counting down), "PanelRestart", or one of
    // the offer's notices over it by its popup name. False for any other name.
    bool OpenByName(std::string_view name);

    int TimesCanRevive() const { return _timesCanRevive; }
    int Counter() const { return _counter; }
    // The notice up, by its popup name; empty when none.
    const std::string& OpenNotice() const { return _notice; }

protected:
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void OpenOffer();
    void CountDown();
    void StopCountDown();
    void Revive(const char* by);
    void ShowRestart();
    void ShowNotice(const char* popupName);
    void Click();

    int _tempRevive = 5;
    int _timesCanRevive = 1;
    int _counter = 0;
    std::string _notice;
    Engine::TimerHandle _disposable;
    Engine::CallHandle _offerCall;
    Engine::TweenHandle _countTweener;
};

} // namespace Valdrin::UI
