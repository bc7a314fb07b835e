/*
 * Runs a fighter's throws in a cycle of scheduled calls and one routine. After a first wait it
 * searches for an enemy, solves angle and power, turns the body, throws, and schedules the next
 * search. Each step starts the one after it, so a step that returns without scheduling anything
 * ends the cycle, as happens when the player is dead. The target, angle and power are kept in
 * fields between the steps.
 */
#include "game/enemies/player_auto_controller.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/combat/player_role.hpp"
#include "game/enemies/archer.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_helper.hpp"

#include <cmath>

namespace Valdrin::Control {

namespace GameConst = Utilities::GameConst;
using Utilities::GameHelper;

void PlayerAutoController::OnCreate() { _player = GetComponent<Role::PlayerRole>(); }

Engine::Routine PlayerAutoController::StartUp() {
    co_await Engine::Wait(_waitingTime);
    Role::PlayerRole* player = _player.Get();
    if (!player || !player->IsAlive()) co_return;
    if (player->WeaponTrans) _previousAngle = player->WeaponTrans->GetTransform().Rotation();
    player->IsInvulnerable = true;
    StartShooting();
}

void PlayerAutoController::StartShooting() {
    _pendingCall = GetWorld().GetScheduler().After(GameHelper::GetRandomFloat(0.2f, 1.0f), [this] { FindAngleAndPower(); }, this);
}

void PlayerAutoController::FindAngleAndPower() {
    _target = GetWorld().FindWithTag(GameConst::ENEMY_TAG);
    if (!_target) {
        StartShooting();
        return;
    }
    Role::PlayerRole* player = _player.Get();
    if (!player || !player->IsAlive() || !player->WeaponTrans) return;
    _angle = GameHelper::GetRandomFloat(player->MinEulerAngle, player->MaxEulerAngle);
    Logger::ExtendLog::Log("Player Angle: " + std::to_string(_angle));
    // Solved for the direction the weapon points now, the previous throw's: the body has not
    // turned to the new angle yet.
    const Engine::Transform& w = player->WeaponTrans->GetTransform();
    Engine::Vec2 at = w.Position(), target = _target->GetTransform().Position();
    // fmod keeps the sign, so -30 stays -30 and is then lifted to 330, while 370 becomes 10.
    float theta = std::fmod(w.Rotation(), 360.0f);
    if (theta < 0) theta += 360;
    float gravity = 9.81f;
    if (Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current()) gravity = std::fabs(physics->Gravity().y);
    float v = ArcherController::SolveSpeed(at.x - target.x, at.y - target.y, theta, gravity);
    // A solved speed of -3 gives 300 at the default 100 per m/s, which the spread below turns into
    // 225 to 450.
    _power = (v == 0 || !std::isfinite(v)) ? 200 : PowerPerSpeed * std::fabs(v);
    _power *= GameHelper::GetRandomFloat(0.75f, 1.5f);
    // Rotate runs until this reaches 1, so without the reset the next turn would be skipped.
    _startingTime = 0;
    StartRoutine(Rotate());
}

Engine::Routine PlayerAutoController::Rotate() {
    while (_startingTime < 1) {
        Role::PlayerRole* player = _player.Get();
        if (!player || !player->IsAlive()) co_return;
        _startingTime += GetWorld().GetClock().UnscaledDeltaTime();
        // Capped so that the last step lands on _angle and not past it, however long the frame
        // was.
        float u = std::min(_startingTime, 1.0f);
        player->SetUpperBodyAngle(Engine::Lerp(_previousAngle, _angle, u));
        if (_startingTime < 1) co_await Engine::NextFrame();
    }
    _pendingCall = GetWorld().GetScheduler().After(_launchWeaponTime, [this] { LaunchWeapon(); }, this);
    _previousAngle = _angle;
}

void PlayerAutoController::LaunchWeapon() {
    Role::PlayerRole* player = _player.Get();
    if (!player || !player->IsAlive()) return;
    // The enemy can vanish during the turn or the wait after it; the throw is then dropped and a
    // new search scheduled.
    if (!_target) {
        StartShooting();
        return;
    }
    player->Attack(_power);
    _pendingCall = GetWorld().GetScheduler().After(_nextAttackTime, [this] { StartShooting(); }, this);
}

} // namespace Valdrin::Control
