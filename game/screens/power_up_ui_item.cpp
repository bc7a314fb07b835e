/*
 * Runs one power-up button from its sheet row, its stored count and the player's state. Count
 * changes arrive as events and redraw either the amount or the offer. A press goes through
 * TakeAction, which tries a stored use, then a video, then gold; whichever pays ends in Fire,
 * which runs the action and starts the cool-down. _readyToFire gates the press and is shared by
 * the cool-down, the death and the respawn handlers.
 */
#include "game/foundation/game_saver.hpp"
#include "game/screens/power_up_ui_item.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/services/network.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/filled_image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/feedback/inform_manager.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/gold_rules.hpp"
#include "game/progression/power_up_data.hpp"
#include "game/services/ads_manager.hpp"
#include "game/progression/video_allowance.hpp"

#include <cmath>
#include <numbers>

namespace Valdrin::UI {

using Data::PowerUpData;

namespace {

// Tolerates an unset reference, and leaves an object already in the wanted state untouched.
void Show(const Engine::Ref<Engine::SceneObject>& o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

bool VideoPossible() {
    return Engine::Network::Current().IsReachable() && ThirdSDK::AdsManager::Instance().IsRewardedVidReady();
}

} // namespace

void PowerUpUIItem::OnFirstFrame() {
    const auto& rows = PowerUpSheet::GetDictionary();
    // An id without a row keeps the defaults, a price of 0 and no cool-down.
    if (const auto row = rows.find(_id); row != rows.end()) {
        _goldToBuy = row->second.goldToBuy;
        _haveCoolDown = row->second.haveCoolDown;
        _timeCoolDown = row->second.timeCoolDown;
        if (nameText) nameText->Text = row->second.itemName;
    }
    // Read once; from here on the count follows the change events.
    _amount = PowerUpData::Instance().GetPowerUpAt(_id);
    if (goldToBuyText) goldToBuyText->Text = std::to_string(_goldToBuy);
    if (artworkCoolDown) artworkCoolDown->Object().SetActive(false);
    // A change of 0 leaves the count alone and draws the first state.
    OnPowerUpChange(_id, 0);
    if (takeActionBtn) takeActionBtn->OnClick.Subscribe(this, [this] { TakeAction(); });
    PowerUpData::OnPowerUpChange.Subscribe(this, [this](int index, int value) { OnPowerUpChange(index, value); });
    GameplayUI::OnNewGameplay.Subscribe(this, [this] { OnNewGame(); });
    Role::PlayerRole::OnPlayerDie.Subscribe(this, [this] { OnPlayerDie(); });
    Role::PlayerRole::OnPlayerRespawn.Subscribe(this, [this] { OnPlayerRespawn(); });
}

void PowerUpUIItem::OnPowerUpChange(int index, int value) {
    // The event is shared by the power-ups, so changes to other ids are dropped here.
    if (index != _id) return;
    // The value is a difference, not a new total: with 2 owned, -1 leaves 1.
    _amount += value;
    if (amountText) amountText->Text = std::to_string(_amount);
    Show(amountHolder, _amount > 0);
    if (_amount <= 0) ShowOffer(VideoPossible());
    else {
        Show(watchAds, false);
        Show(goldToBuyHolder, false);
    }
}

void PowerUpUIItem::OnNewGame() {
    // Puts the video offer up without asking the network, since TakeAction checks again at the
    // press; ShowOffer still applies the day's allowance.
    if (_amount <= 0) ShowOffer(true);
}

bool PowerUpUIItem::OffersVideo() const {
    // The allowance is asked again because it may have run out since the offer was drawn.
    return watchAds && watchAds->ActiveSelf() && Manager::VideoAllowance::Allows(Data::VideoPlacement::PowerUp);
}

void PowerUpUIItem::ShowOffer(bool video) {
    // With the day's videos used up the price in gold is what the button offers.
    video = video && Manager::VideoAllowance::Allows(Data::VideoPlacement::PowerUp);
    if (watchAdsText)
        watchAdsText->Text =
            "Video: " + std::to_string(Manager::VideoAllowance::Left(Data::VideoPlacement::PowerUp)) +
            " left";
    // Exactly one of the two offers is switched on, so the price shows whenever the video does
    // not.
    Show(watchAds, video);
    Show(goldToBuyHolder, !video);
}

void PowerUpUIItem::TakeAction() {
    // False during a cool-down and while the player is dead.
    if (!_readyToFire) return;
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
    // What a press pays (a stored use or gold) and the count it makes are one exchange.
    Utilities::GameSaver::Exchange exchange;
    // A stored use goes first, so nothing is charged while one is left.
    if (_amount > 0) {
        // A refused take (the count moved under the button) buys nothing.
        if (!PowerUpData::Instance().MinusPowerUpAt(_id, 1)) return;
        Fire("use");
        return;
    }
    // Decided now, not when the offer was last drawn: a video only when one can really play.
    if (OffersVideo() && VideoPossible()) {
        WatchAds();
        return;
    }
    // The bought use fires straight from the callback and never enters the stored count. A true
    // result ends the press; otherwise the reason for the refusal is shown below.
    if (Manager::GoldRules::Pay(_goldToBuy, [this] {
            ShowOffer(false);
            Fire("gold");
        }))
        return;
    if (OffersVideo()) {
        // The video offer stood but none can play: tell why, as the video path would.
        WatchAds();
        // Leaves the gold price on the button, so the next press no longer counts as a press on a
        // video offer.
        ShowOffer(false);
        return;
    }
    ShakePrice();
}

void PowerUpUIItem::WatchAds() {
    // The network is checked before readiness so that an offline player is told about the
    // connection and not about the video.
    if (!Engine::Network::Current().IsReachable()) {
        Manager::InformManager::Instance().CreateInform(Utilities::InformType::Warning, "Internet is not available!");
        return;
    }
    auto& ads = ThirdSDK::AdsManager::Instance();
    if (!ads.IsRewardedVidReady()) {
        Manager::InformManager::Instance().CreateInform(Utilities::InformType::Information, "Ads is not ready. Try later.");
        return;
    }
    // Cleared only once a video is about to be shown; the refusals above leave the flag alone.
    GameplayUI::AllowShowInters = false;
    // The button may be gone when the video ends, so the callback holds a reference it can test
    // instead of a bare this.
    Engine::Ref<PowerUpUIItem> self(this);
    ads.ShowRewardedVid([self] {
        if (self) self->OnViewedAds();
    });
}

void PowerUpUIItem::OnViewedAds() {
    // Spent before the offer is redrawn, so the count in the video text already includes this one.
    Manager::VideoAllowance::Spend(Data::VideoPlacement::PowerUp);
    ShowOffer(false);
    // _playerAlive is tested instead of _readyToFire, because the latter is also false during a
    // cool-down.
    if (!_playerAlive) {
        // Earned, but nobody to heal: the use is kept for later.
        PowerUpData::Instance().AddPowerUpAt(_id, 1);
        return;
    }
    Fire("video");
}

// Common end of the stored, gold and video paths. The payment is already settled here, and `how`
// serves the trace alone.
void PowerUpUIItem::Fire(const char* how) {
    // An empty std::function throws when called, hence the test.
    if (action) action();
    Manager::AchievementHandler::Instance().PlusAchievement(Utilities::AchievementType::UsePowerup, 1);
    if (Engine::Trace::On()) Engine::Trace::Emit("powerup", {{"id", _id}, {"action", how}, {"count", _amount}});
    CoolDown();
}

void PowerUpUIItem::CoolDown() {
    // Without a cool-down the button stays ready and can be pressed again at once.
    if (!_haveCoolDown) return;
    _readyToFire = false;
    _coolingDown = true;
    Engine::FilledImage* overlay = artworkCoolDown.Get();
    if (!overlay) return;
    overlay->Object().SetActive(true);
    overlay->SetAmount(1);
    // An older cool-down must not go on driving the overlay or re-arm the button early.
    _coolTween.Kill();
    // The overlay drains from 1 (full) to 0 over _timeCoolDown seconds.
    _coolTween = GetWorld()
                     .GetTweens()
                     .Value(1, 0, _timeCoolDown, [overlay](float v) { overlay->SetAmount(v); }, overlay)
                     .OnComplete([this] {
                         _coolingDown = false;
                         if (artworkCoolDown) artworkCoolDown->Object().SetActive(false);
                         // Follows the player's state, so a cool-down that ends while the player
                         // is dead does not arm the button.
                         _readyToFire = _playerAlive;
                     });
}

// Leaves _readyToFire to the caller: death sets it false, respawn true.
void PowerUpUIItem::StopCoolDown() {
    _coolTween.Kill();
    _coolingDown = false;
    if (artworkCoolDown) artworkCoolDown->Object().SetActive(false);
}

void PowerUpUIItem::OnPlayerDie() {
    _playerAlive = false;
    _readyToFire = false;
    StopCoolDown();
}

void PowerUpUIItem::OnPlayerRespawn() {
    _playerAlive = true;
    // What was left of a cool-down is forgiven: the button is ready at once after a respawn.
    _readyToFire = true;
    StopCoolDown();
}

// The answer to a press when gold was refused and no video is on offer.
void PowerUpUIItem::ShakePrice() {
    if (!goldToBuyHolder) return;
    auto* rect = goldToBuyHolder->GetComponent<Engine::RectTransform>();
    if (!rect) return;
    _goldPunch.Kill();
    const float baseX = rect->AnchoredPosition.x;
    const float amplitude = Utilities::GameConst::BUTTON_PUNCH_RATE.x;
    _goldPunch = GetWorld().GetTweens().Value(
        0, 1, GOLD_PUNCH_SECONDS,
        [rect, baseX, amplitude](float t) {
            // sin(t * 10 * pi) makes five full swings while (1 - t) fades them out. At t = 0.05
            // the sine is 1 and the offset 0.95 of the amplitude; at t = 1 the factor is 0, so a
            // finished shake ends on baseX.
            rect->AnchoredPosition.x = baseX + amplitude * (1 - t) * std::sin(t * 10 * std::numbers::pi_v<float>);
        },
        rect);
    if (Engine::Trace::On()) Engine::Trace::Emit("powerup", {{"id", _id}, {"action", "too_dear"}, {"count", _amount}});
}

} // namespace Valdrin::UI
