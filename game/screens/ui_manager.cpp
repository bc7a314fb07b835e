/*
 * Drives the home screen: it shows gold and level, slides the inventory and its companions in and
 * out, opens popups and starts a fight. The first frame records where the player, button and logo
 * rest, and the open and close handlers move them away from and back to those places. Gold changes
 * arrive through a GameData event and are shown as a running count. Popups go through
 * ScreenTransition, and play ends in a fade to the gameplay scene.
 */
#include "game/screens/ui_manager.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/feedback/animated_number.hpp"
#include "game/feedback/scene_fader.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/game_init.hpp"
#include "game/screens/inventory_slide.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/services/firebase_logger.hpp"

#include <string>

namespace Valdrin::UI {

using Manager::GameData;

void UIManager::OnFirstFrame() {
    ScreenTransition::BackKeyEnabled = true;
    // A change of 0 writes the balance at once, without counting up to it.
    OnGoldChange(0);
    if (levelText) {
        std::string text = LEVEL_FORMAT;
        // The stored level starts at 0, so level 0 reads "LEVEL: 1". LEVEL_FORMAT must keep its
        // "{0}": without it find returns npos and replace throws.
        text.replace(text.find("{0}"), 3, std::to_string(GameData::Instance().CurrentLevel() + 1));
        levelText->Text = text;
    }
    // These resting places must be taken before anything slides, since opening mirrors them and
    // closing returns to them. Read after a slide, they would make the moved position the new
    // home.
    if (player) _playerOriginPosition = player->GetTransform().Position();
    if (moreGoldBtnTrans) _moreGoldOriginX = moreGoldBtnTrans->AnchoredPosition.x;
    if (logoTrans) _logoOriginX = logoTrans->AnchoredPosition.x;
    GameData::OnGoldChange.Subscribe(this, [this](int change) { OnGoldChange(change); });
    GetWorld().GetScheduler().After(
        INVENTORY_DELAY,
        [this] {
            if (inventory) inventory->Object().SetActive(true);
            // The flag is static, so it outlives the screen that set it. Clearing it after use
            // makes the inventory open by itself once per request.
            if (TriggerOpenInventory) {
                OnInventoryOpen();
                TriggerOpenInventory = false;
            }
        },
        this);
    Manager::SoundManager::Instance().PlayBGM();
}

void UIManager::OnGoldChange(int valueChange) {
    if (!goldText) return;
    const int gold = GameData::Instance().Gold();
    // Stopped even for a change of 0, or a count still running would overwrite the balance written
    // below.
    _goldCount.Kill();
    Engine::Label* label = goldText.Get();
    if (valueChange == 0) {
        label->Text = std::to_string(gold);
        return;
    }
    // The balance already includes the change, so the old value is worked back from it: with 150
    // gold after gaining 50, the label counts from 100 to 150. A negative change counts down in
    // the same way.
    _goldCount = Extension::TweenExtension::TweenRichTextInt(
        {[label](const std::string& s) { label->Text = s; }, label}, gold - valueChange, gold, GOLD_COUNT_SECONDS);
}

void UIManager::Click() { Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click); }

void UIManager::SlideX(Engine::RectTransform& rect, float x, Engine::Ease ease, std::function<void()> done) {
    Engine::RectTransform* r = &rect;
    // Ends a slide still running on this rect, so that opening and closing in quick succession do
    // not both write its x.
    GetWorld().GetTweens().KillAll(r);
    auto tween = GetWorld()
                     .GetTweens()
                     .To([r] { return r->AnchoredPosition.x; }, [r](float v) { r->AnchoredPosition.x = v; }, x,
                         inventory ? inventory->movementTime : moveTime, r)
                     .SetEase(ease);
    if (done) tween.OnComplete(std::move(done));
}

void UIManager::OnInventoryOpen() {
    Click();
    if (player && playerDestination) {
        GetWorld().GetTweens().KillAll(player.Get());
        GetWorld().GetTweens().Move(player->GetTransform(), playerDestination->GetTransform().Position(), moveTime);
    }
    const Engine::Ease ease = inventory ? inventory->ease : Engine::Ease::OutBack;
    if (moreGoldBtnTrans) {
        // Closing leaves the button inactive, so it has to be switched on before it slides in.
        moreGoldBtnTrans->Object().SetActive(true);
        // Negating the recorded x mirrors the button across its anchor: a resting x of 300 becomes
        // -300.
        SlideX(*moreGoldBtnTrans, -_moreGoldOriginX, ease);
    }
    if (logoTrans) SlideX(*logoTrans, -_logoOriginX, Engine::Ease::OutQuint);
    if (inventory) inventory->MoveIn();
}

void UIManager::OnInventoryClose() {
    Click();
    if (player) {
        GetWorld().GetTweens().KillAll(player.Get());
        GetWorld().GetTweens().Move(player->GetTransform(), _playerOriginPosition, moveTime);
    }
    const Engine::Ease ease = inventory ? inventory->ease : Engine::Ease::OutBack;
    if (moreGoldBtnTrans) {
        Engine::Ref<Engine::RectTransform> button = moreGoldBtnTrans;
        SlideX(*moreGoldBtnTrans, _moreGoldOriginX, ease, [button] {
            // Hidden only when the slide ends, so the player sees it leave. The lambda holds its
            // own Ref and tests it then, as the button may be gone by that time.
            if (button) button->Object().SetActive(false);
        });
    }
    if (logoTrans) SlideX(*logoTrans, _logoOriginX, Engine::Ease::OutQuint);
    if (inventory) inventory->MoveOut();
}

void UIManager::OpenPopUp(Popup* popup) {
    Click();
    if (popup) ScreenTransition::Instance().OpenPopup(*popup);
}

void UIManager::OpenSettings() { OpenPopUp(SettingsPopUp.Get()); }
void UIManager::OpenAchievement() { OpenPopUp(AchievementPopUp.Get()); }
void UIManager::OpenShop() { OpenPopUp(ShopPopUp.Get()); }
void UIManager::OpenDailyRewards() { OpenPopUp(DailyRewardsPopUp.Get()); }

void UIManager::ClosePopUp() {
    Click();
    ScreenTransition::Instance().Back();
}

void UIManager::ChangeColorGoldText(bool highlightInDarkness) {
    if (goldText) goldText->Tint = highlightInDarkness ? Engine::Color{255, 255, 255} : Engine::Color{0, 0, 0};
}

void UIManager::OnPlay() {
    Click();
    // Logs the level as stored, so the one displayed as "LEVEL: 3" is logged as 2.
    ThirdSDK::FirebaseLogger::LogLevel(GameData::Instance().CurrentLevel(), Utilities::LogLevelStatus::Start);
    Manager::GameInit::Instance().IncreasePlayedTimes();
    Manager::SoundManager::Instance().FadeOffMenuBGM();
    if (Engine::Trace::On()) Engine::Trace::Emit("scene_fade", {{"to", Utilities::GameConst::GAMEPLAY_SCENE}});
    Utilities::SceneFader::Instance().LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
}

} // namespace Valdrin::UI
