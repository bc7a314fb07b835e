/*
 * Throws bombs and manages the one shown in the hand. Attack has the factory make the flying bomb
 * from the held one's transform; after the launch the controller hides the held one and shows it
 * again _timeShowWeapon later.
 */
#include "game/enemies/bomber.hpp"

#include "engine/core/world.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/fight_events.hpp"
#include "game/enemies/cast_trace.hpp"
#include "game/foundation/game_helper.hpp"

#include <cmath>

namespace Valdrin::Role {

void BomberRole::Attack(float force) {
    if (!IsAlive()) return;
    Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::FireballCreated);
    ++FireCount;
    if (Engine::SceneObject* held = WeaponTrans.Get())
        if (Engine::SceneObject* bomb = Manager::Factory::Instance().CreateBomb(
                _useSpecificWeapon ? _weaponId : 0, held->GetTransform(), force, this))
            TraceCast(*this, *bomb);
}

} // namespace Valdrin::Role

namespace Valdrin::Control {

float BomberController::PowerFor(float speed, bool /*aimed*/) const {
    float power = !std::isfinite(speed) || speed == 0 ? DEGENERATE_POWER : PowerPerSpeed * std::fabs(speed);
    // The spread applies to aimed throws too, and no clamp is made, unlike the archer's: a force
    // of 100 leaves as 95 to 125.
    return power * Utilities::GameHelper::GetRandomFloat(0.95f, 1.25f);
}

void BomberController::AfterLaunch() {
    DelayHideWeapon();
    GetWorld().GetScheduler().After(
        _timeShowWeapon, [this] { ShowWeapon(); }, this);
}

void BomberController::DelayHideWeapon() {
    if (Alive() && Thrower()->WeaponTrans) Thrower()->WeaponTrans->SetActive(false);
}

void BomberController::ShowWeapon() {
    // Checked again here because the bomber may have died or dropped its bomb during the delay.
    if (Alive() && Thrower()->WeaponTrans) Thrower()->WeaponTrans->SetActive(true);
}

} // namespace Valdrin::Control
