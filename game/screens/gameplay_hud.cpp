/*
 * Runs the fight's display and panels: events move the progress and boss bars, and the buttons
 * pause, replay or leave the level. The boss's death reports the win at once and schedules the
 * reward panel for a second later. That pending call, the time scale and the pause panel are
 * shared by the button handlers, which drop the call before they replay or leave.
 */
#include "game/screens/gameplay_hud.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/filled_image.hpp"
#include "engine/ui/label.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/feedback/headshot_combo.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/level/enemy_manager.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/gold_rules.hpp"
#include "game/screens/level_flow.hpp"
#include "game/screens/revive_ui.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/services/ads_manager.hpp"

#include <algorithm>
#include <string>

namespace Valdrin::UI {

using Manager::EnemyManager;
using Manager::GameData;

namespace {

// Asks for real visibility: an active panel under an inactive parent does not count. Show() below
// compares the object's own flag instead.
bool Shown(const Engine::Ref<Engine::SceneObject>& o) {
    return o && o->ActiveInHierarchy();
}

void Show(const Engine::Ref<Engine::SceneObject>& o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

} // namespace

void GameplayHud::OnCreate() {
    // The home screen's back key closes its popups; in a fight it would close them mid-fight.
    ScreenTransition::BackKeyEnabled = false;
}

void GameplayHud::OnFirstFrame() {
    // These flags are static and outlive a HUD; OnBossDead() turns the first off, so each new HUD
    // sets them again.
    GameplayUI::AllowPauseLogic = true;
    GameplayUI::AllowShowInters = true;
    // Until now OnApplicationPause() ignores focus changes, as the panels are not set up.
    _started = true;
    // Called directly because the subscription below brings only later changes.
    OnLevelChange();
    GameData::OnLevelChange.Subscribe(this, [this] { OnLevelChange(); });
    Show(hpBossBar, false);
    Show(panelPause, false);
    Show(panelReward, false);
    Manager::SoundManager::Instance().PlayGameplayBGM(false);
    GameplayUI::OnProgressLevelChange.Subscribe(
        this, [this](int dead, int total) { OnProgressLevelChanged(dead, total); });
    GameplayUI::OnBossShowOff.Subscribe(this, [this] { OnBossAppear(); });
    GameplayUI::OnHpBossChange.Subscribe(this, [this](int hp, int maxHp) { OnHpBossChanged(hp, maxHp); });
    GameplayUI::OnBossDie.Subscribe(this, [this] { OnBossDead(); });
    LevelFlow::OnLevelReset.Subscribe(this, [this] { ResetLevelStatus(); });
    Misc::HeadshotCombo::OnCombo.Subscribe(this, [this](int value) { OnHeadshotCombo(value); });
    ThirdSDK::AdsManager::Instance().ShowBanner();
}

// The bar's tween is bound to the image and not to this component, so it is stopped by hand.
void GameplayHud::OnDestroyed() { _bossTween.Kill(); }

void GameplayHud::OnLevelChange() {
    const int level = GameData::Instance().CurrentLevel();
    // Levels count from 0: level 0 shows 1 here and 2 as the next.
    if (currentLevelText) currentLevelText->Text = std::to_string(level + 1);
    if (nextLevelText) nextLevelText->Text = std::to_string(level + 2);
    if (Role::PlayerRole* player = Role::Player::Role()) player->PrepareOnNext();
    ResetLevelStatus();
}

void GameplayHud::OnProgressLevelChanged(int currentDeath, int maxDeathLevel) {
    if (!progressFillLv) return;
    // A level without enemies (or the reset before its total is known) shows an empty bar.
    const float fill =
        maxDeathLevel > 0 ? static_cast<float>(currentDeath) / static_cast<float>(maxDeathLevel) : 0.0f;
    progressFillLv->SetAmount(fill);
}

void GameplayHud::ResetLevelStatus() {
    Show(hpBossBar, false);
    if (!Shown(progressArea)) Show(progressArea, true);
    if (progressFillLv) progressFillLv->SetAmount(0);
}

void GameplayHud::OnBossAppear() {
    // Arms OnBossDead() again, which acts once per appearance.
    _bossDead = false;
    // A tween left from the last boss would overwrite the full bar set next.
    _bossTween.Kill();
    if (hpBossImage) hpBossImage->SetAmount(1);
    Show(hpBossBar, true);
    if (bossNameText) {
        // Boss names start at row 5 of the sheet, so boss index 2 reads row 7. A row that is not
        // there blanks the name.
        const int row = EnemyManager::Instance().IndexBoss() + 5;
        const auto& rows = EnemyConfigSheet::GetDictionary();
        const auto it = rows.find(row);
        bossNameText->Text = it != rows.end() ? it->second.enemyName : std::string();
    }
    Show(progressArea, false);
}

void GameplayHud::OnHpBossChanged(int currentHp, int maxHp) {
    if (!hpBossImage) return;
    // A blow beyond the last hit point gives a negative share, held at 0; a maximum of 0 also
    // gives an empty bar.
    const float to =
        maxHp > 0 ? std::max(0.0f, static_cast<float>(currentHp) / static_cast<float>(maxHp)) : 0.0f;
    Engine::FilledImage* image = hpBossImage.Get();
    _bossTween.Kill();
    // Starts from the amount on screen, so quick hits join up: a bar passing 0.8 on its way to 0.6
    // runs from 0.8 to 0.5 when the next hit lands.
    _bossTween =
        GetWorld()
            .GetTweens()
            .Value(
                image->Amount(), to, BOSS_BAR_SECONDS, [image](float v) { image->SetAmount(v); }, image)
            .SetEase(Engine::Ease::OutQuint);
}

void GameplayHud::OnBossDead() {
    Logger::ExtendLog::Log("Reward Time");
    // A repeated death event would report the win twice and start the delay over.
    if (_bossDead) return;
    ThirdSDK::AdsManager::Instance().HideBanner();
    _bossDead = true;
    // Losing focus no longer opens the pause panel from here on.
    GameplayUI::AllowPauseLogic = false;
    // Read before Win(), so the trace names the level just won even if Win() moves on.
    const int level = GameData::Instance().CurrentLevel();
    LevelFlow::Instance().Win();
    if (Engine::Trace::On()) Engine::Trace::Emit("hud.boss_dead", {{"level", level}});
    if (!panelReward) return;
    // Keeps at most one reward call pending.
    GetWorld().GetScheduler().Cancel(_rewardCall);
    _rewardCall = GetWorld().GetScheduler().After(
        REWARD_DELAY, [this] { ShowReward(); }, this);
}

void GameplayHud::ShowReward() {
    // Pause() can still be called during the delay, so the clock is set running and the pause
    // panel hidden before the reward appears.
    SetTimeScale(1);
    Manager::SoundManager::Instance().FadeOffGameplayBGM();
    Utilities::GameSaver::Flush();
    Show(panelPause, false);
    Show(panelReward, true);
    if (Engine::Trace::On())
        Engine::Trace::Emit("hud.reward", {{"level", GameData::Instance().CurrentLevel()}});
}

void GameplayHud::OnHeadshotCombo(int value) {
    // A combo of 12 pays 8; zero or less pays nothing.
    const int bonus = std::min(value, MAX_COMBO_BONUS);
    if (bonus <= 0) return;
    // The tag is only for show: the gold is granted even without a player or a factory.
    if (Engine::Transform* player = Role::Player::Trans(); player && Manager::Factory::HasInstance())
        Manager::Factory::Instance().CreatePlayerGoldTag(player->Position(), bonus, true);
    Manager::GoldRules::Grant(bonus);
}

bool GameplayHud::InBusiness() const {
    return reviveUI && reviveUI->InBusiness();
}

bool GameplayHud::IsPaused() const {
    return Shown(panelPause);
}

bool GameplayHud::HasPendingLevelEnd() const {
    const auto& scheduler = GetWorld().GetScheduler();
    return scheduler.IsPending(_rewardCall);
}

void GameplayHud::Pause(bool includeSound) {
    // The reward panel is a screen of its own too; a pause over it would hide its buttons.
    if (InBusiness() || Shown(panelReward)) return;
    if (includeSound) Click();
    SetTimeScale(0);
    // Saved now, because an app sent to the background may be ended without returning.
    Utilities::GameSaver::Flush();
    Show(panelPause, true);
    if (Engine::Trace::On()) Engine::Trace::Emit("hud.pause", {{"sound", includeSound}});
}

void GameplayHud::Continue() {
    Click();
    Show(panelPause, false);
    SetTimeScale(1);
}

void GameplayHud::CancelLevelEnd() {
    auto& scheduler = GetWorld().GetScheduler();
    scheduler.Cancel(_rewardCall);
}

void GameplayHud::ResetPlay() {
    SetTimeScale(1);
    Click();
    Show(panelPause, false);
    // Must come before the replay, or the reward panel could open over the new level.
    CancelLevelEnd();
    LevelFlow::Instance().Replay(false);
}

void GameplayHud::Restart() {
    Click();
    CancelLevelEnd();
    // The new player starts with the revive offer reset; ResetPlay() keeps the living player and
    // leaves it alone.
    if (reviveUI) reviveUI->ResetRevive();
    Show(panelPause, false);
    LevelFlow::Instance().Replay(true);
}

void GameplayHud::GoHome() {
    ThirdSDK::AdsManager::Instance().HideBanner();
    // The pause panel leaves the scale at 0, which would hold up anything on game time on the way
    // home.
    SetTimeScale(1);
    Click();
    CancelLevelEnd();
    LevelFlow::Instance().GoHome(true);
}

void GameplayHud::OnApplicationPause(bool pauseStatus) {
    if (!_started || !GameplayUI::AllowPauseLogic) return;
    if (pauseStatus) {
        // Silent, since no button was pressed. Regaining focus does not resume the fight; that
        // takes Continue().
        Pause(false);
        return;
    }
    if (GameplayUI::AllowShowInters) {
        if (Engine::Trace::On()) Engine::Trace::Emit("hud.interstitial_request");
        ThirdSDK::AdsManager::Instance().ShowInterstitial();
    } else {
        // A cleared flag skips the interstitial for one return only, then allows it again.
        GameplayUI::AllowShowInters = true;
    }
}

void GameplayHud::SetTimeScale(float scale) {
    // The clock is written only when the scale really changes.
    if (GetWorld().GetClock().TimeScale() != scale) GetWorld().GetClock().SetTimeScale(scale);
}

void GameplayHud::Click() {
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
}

} // namespace Valdrin::UI
