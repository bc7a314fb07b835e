/*
 * Adds the start, the pause and the resting pose to the shared aiming cycle. StartShooting
 * replaces any waiting aim, so one at most is pending.
 */
#include "game/enemies/thrower_controller.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/foundation/game_helper.hpp"

#include <cmath>

namespace Valdrin::Control {

float ThrowerController::PivotOf(float rotationDegrees) {
    // For example, 355 becomes -5 and -190 becomes 170, while exactly 180 stays 180.
    float d = std::fmod(rotationDegrees, 360.0f);
    if (d < 0) d += 360.0f;
    return d > 180 ? d - 360 : d;
}

Engine::Routine ThrowerController::StartUp() {
    GetHitRate();
    co_await Engine::Wait(_waitingTime);
    if (!Alive() || !_target) co_return;
    Role::EnemyRole* role = Thrower();
    // The body must be at rest before the weapon is measured, or its current tilt would enter the
    // pivot.
    role->SetUpperBodyAngle(0);
    if (role->WeaponTrans) _zeroAngle = PivotOf(role->WeaponTrans->GetTransform().Rotation());
    StartShooting();
}

void ThrowerController::StartShooting() {
    auto& scheduler = GetWorld().GetScheduler();
    scheduler.Cancel(_pendingCall);
    _pendingCall = scheduler.After(
        Utilities::GameHelper::GetRandomFloat(MinPauseBeforeAim, MaxPauseBeforeAim),
        [this] { FindAngleAndPower(); }, this);
}

void ThrowerController::Aimed() {
    Thrower()->SetUpperBodyAngle(_previousAngle);
}

} // namespace Valdrin::Control
