#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/scheduler.hpp"
#include "engine/timing/tween.hpp"

namespace Engine {
class FilledImage;
class Label;
class SceneObject;
} // namespace Engine

namespace Valdrin::UI {

class MysteryRewardUI;
class ReviveUI;

// The fight's head-up display and its level-flow panels: level numbers and progress, the boss
// bar, combo gold, pause, and what follows a won or lost level. The level events it listens to
// live in GameplayUI (gameplay_ui_events.hpp).
//
// Every delayed step of a level's end is bound to this component and cancelled by a restart or
// by leaving for home, so none reaches into a replayed level or a scene being faded out.
class GameplayHud : public Engine::Component {
public:
    static constexpr int MAX_COMBO_BONUS = 8;
    static constexpr float BOSS_BAR_SECONDS = 0.2f;
    static constexpr float REWARD_DELAY = 1.0f;

    Engine::Ref<Engine::FilledImage> progressFillLv;
    Engine::Ref<Engine::SceneObject> progressArea;
    Engine::Ref<Engine::Label> currentLevelText;
    Engine::Ref<Engine::Label> nextLevelText;
    Engine::Ref<Engine::SceneObject> hpBossBar;
    Engine::Ref<Engine::FilledImage> hpBossImage;
    Engine::Ref<Engine::Label> bossNameText;
    Engine::Ref<Engine::SceneObject> panelPause;
    // Shown after a won level: the bar towards the mystery chest, the chest, the ways on.
    Engine::Ref<Engine::SceneObject> panelReward;
    Engine::Ref<MysteryRewardUI> MysteryReward;
    // What follows a death: the revive offer, then the restart panel.
    Engine::Ref<ReviveUI> reviveUI;

    void OnLevelChange();
    void OnProgressLevelChanged(int currentDeath, int maxDeathLevel);
    void OnBossAppear();
    void OnHpBossChanged(int currentHp, int maxHp);
    void OnBossDead();
    void OnHeadshotCombo(int value);
    void ResetLevelStatus();
    void ResetAll() { ResetLevelStatus(); }

    void Pause(bool includeSound);
    void Continue();
    // Restarts the level with the living player (pause panel).
    void ResetPlay();
    // Restarts the level with a new player (restart panel).
    void Restart();
    void GoHome();

    // Focus lost (true) or regained (false). The world forwards its application pause here;
    // nothing else needs calling.
    void OnApplicationPause(bool pauseStatus);

    // The player fell and the revive or restart panel is up or coming: pausing would put a
    // second screen over it.
    bool InBusiness() const;
    bool IsPaused() const;
    bool IsBossDead() const { return _bossDead; }
    bool HasPendingLevelEnd() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;
    void OnAppPause(bool paused) override { OnApplicationPause(paused); }

private:
    void ShowReward();
    void CancelLevelEnd();
    void SetTimeScale(float scale);
    void Click();

    bool _bossDead = false;
    bool _started = false;
    Engine::CallHandle _rewardCall;
    Engine::TweenHandle _bossTween;
};

} // namespace Valdrin::UI
