/*
 * Applies the power-ups' effects, which reach only a living player, and moves the bar clear of the
 * banner. The first frame records the banner height and the bar's resting place, and Lift then
 * uses both once.
 */
#include "game/screens/power_up_collection.hpp"

#include "engine/core/screen.hpp"
#include "engine/services/ads.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "game/combat/player_role.hpp"
#include "game/services/ads_manager.hpp"

namespace Valdrin::Manager {

void PowerUpCollection::Healing() {
    if (Role::PlayerRole* player = Role::Player::Role(); player && player->IsAlive())
        player->Recovery(player->MaxHp / 2);
}

void PowerUpCollection::ShieldUp() {
    if (Role::PlayerRole* player = Role::Player::Role(); player && player->IsAlive())
        player->CreateProtection(SHIELD_SECONDS);
}

void PowerUpCollection::OnFirstFrame() {
    _adjustHeight = static_cast<float>(Engine::Ads::BannerHeightPixels(Engine::Screen::Height));
    if (powerBaseTransform) _baseY = powerBaseTransform->AnchoredPosition.y;
    // A banner that loaded earlier may not announce itself again, so the bar is lifted at once;
    // otherwise the event does it.
    auto& ads = ThirdSDK::AdsManager::Instance();
    if (ads.IsLoadedBanner()) Lift();
    else ThirdSDK::AdsManager::OnBannerLoaded.Subscribe(this, [this] { Lift(); });
}

void PowerUpCollection::Lift() {
    if (_adjusted || !adjustForBannerAd || !powerBaseTransform) return;
    _adjusted = true;
    // Turns screen pixels into canvas units: a 150 pixel banner at scale 2 lifts the bar by 75,
    // from -20 to -95.
    const float scale = canvas ? canvas->ScaleFor(Engine::Screen::Width, Engine::Screen::Height) : 1;
    // Anchored to the bottom: up is negative. The designer's own margin stays above the banner.
    powerBaseTransform->AnchoredPosition.y = _baseY - _adjustHeight / scale;
}

} // namespace Valdrin::Manager
