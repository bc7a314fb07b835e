/*
 * Runs a shooter's cycle as a chain of delayed steps: FindAngleAndPower picks the angle and power
 * and starts the Rotate routine, Rotate schedules LaunchWeapon, and LaunchWeapon schedules the
 * next StartShooting. Those delayed steps share one handle, _pendingCall, so the player's death or
 * respawn can cancel whichever is waiting. The steps check the fighter and the target again, since
 * either may be gone by the time a delay ends. A stun holds the turn through _isStunned and the
 * delayed steps by pausing the scheduler.
 */
#include "game/enemies/ranged_controller.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/animation.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_helper.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Valdrin::Control {

namespace GameConst = Utilities::GameConst;
using Utilities::GameHelper;

namespace {
constexpr float PI = 3.1415927f;
constexpr int CLEARANCE_TRIES = 11;

// fmod keeps the sign of its input, so a negative rest is lifted by a full turn: -30 becomes 330.
float Normalised(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

float Gravity() {
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current();
    return std::fabs(physics ? physics->Gravity().y : -9.81f);
}
} // namespace

// With a base of 10, level 10 gives 14 and the cap of 30 is reached at level 50.
float RangedController::StartHitRate(float baseHitRate, int level) {
    return std::min(baseHitRate + 0.4f * static_cast<float>(level), MAX_START_HIT_RATE);
}

// dx and dy are weapon minus target. With gravity 10, dx 10 and dy 5, a level weapon gives 10, and
// 315 degrees (tangent -1) gives sqrt(1000 / 30), about 5.8. For a positive dx the root is real
// only while the tangent stays below dy / dx, which FindAngleAndPower checks before it calls this.
float RangedController::SolveSpeed(float dx, float dy, float thetaDegrees, float gravity) {
    if (std::fabs(thetaDegrees) < FLT_MIN) return dx * std::sqrt(std::fabs(gravity / (2 * dy)));
    float t = std::tan(thetaDegrees * PI / 180);
    return std::sqrt(dx * (dx * gravity) / ((dy - dx * t) * 2));
}

void RangedController::OnCreate() {
    _role = GetComponent<Role::EnemyRole>();
    _target = Role::Player::GameObj();
}

void RangedController::OnEnabled() {
    Role::PlayerRole::OnPlayerDie.SubscribeWhileLive(this, [this] { OnPlayerDie(); });
    Role::PlayerRole::OnPlayerRespawn.SubscribeWhileLive(this, [this] { OnPlayerRespawn(); });
}

void RangedController::OnDisabled() {
    // A stunned shooter that goes away must not leave the whole game frozen.
    if (_isStunned) ReleaseStunned();
}

void RangedController::OnFirstFrame() {
    StartRoutine(StartUp());
}

bool RangedController::Alive() const {
    return _role && _role->IsAlive();
}

// Stores the rate instead of returning it, which discards what earlier launches added.
void RangedController::GetHitRate() {
    _hitRate = StartHitRate(_baseHitRate, Manager::GameData::Instance().CurrentLevel());
}

float RangedController::WeaponTheta() const {
    return Normalised(_role->WeaponTrans->GetTransform().Rotation());
}

// The angle is applied at once because WeaponTheta measures the held weapon's real rotation, not
// _angle.
void RangedController::DrawAngle(float low, float high) {
    _angle = GameHelper::GetRandomFloat(low, high);
    _role->SetUpperBodyAngle(_angle);
}

void RangedController::FindAngleAndPower() {
    Role::EnemyRole* role = _role.Get();
    if (!Alive() || !_target || !role->WeaponTrans) return;
    Engine::SceneObject* held = role->WeaponTrans.Get();
    TakeUp(*held);

    // The roll decides the range to draw from: aimed angles lie between the pivot and the maximum,
    // spoiled ones between the minimum and the pivot.
    _aimed = static_cast<float>(GameHelper::GetRandomInteger(0, 100, false)) < _hitRate;
    const float low = _aimed ? _zeroAngle : role->MinEulerAngle;
    const float high = _aimed ? role->MaxEulerAngle : _zeroAngle;
    DrawAngle(low, high);
    PoseForAim(*held);

    // Positions are read on each call, since turning the upper body can move the held weapon.
    auto slopeToTarget = [&] {
        Engine::Vec2 w = held->GetTransform().Position();
        Engine::Vec2 t = _target->GetTransform().Position();
        return (w.y - t.y) / (w.x - t.x);
    };
    float theta = WeaponTheta();
    if (theta > 0) {
        float t = std::tan(theta * PI / 180);
        bool kept = false;
        for (int i = 0; i < CLEARANCE_TRIES && !kept; ++i) {
            // For a weapon 10 right of the target and 2 above it the slope is 0.2, so 10 degrees
            // (tangent 0.18) is kept and 15 degrees (0.27) is drawn again.
            if (t < slopeToTarget()) {
                kept = true;
                break;
            }
            DrawAngle(low, high);
            theta = WeaponTheta();
            if (theta <= 0)
                kept = true;
            else
                t = std::tan(theta * PI / 180);
        }
        // When no try was kept, the pivot, which borders both ranges, is used in place of a random
        // angle.
        if (!kept) {
            _angle = _zeroAngle;
            role->SetUpperBodyAngle(_angle);
        }
    }

    Engine::Vec2 w = held->GetTransform().Position();
    Engine::Vec2 target = _target->GetTransform().Position();
    _power = PowerFor(SolveSpeed(w.x - target.x, w.y - target.y, WeaponTheta(), Gravity()), _aimed);
    Aimed();
    _startingTime = 0;
    StartRoutine(Rotate());
}

Engine::Routine RangedController::Rotate() {
    while (_startingTime < 1) {
        if (!Alive()) {
            TurnAborted();
            co_return;
        }
        // The turn counts unscaled time and so has to test the stun itself; a stunned shooter
        // keeps its progress and goes on from there.
        if (!_isStunned) {
            _startingTime += GetWorld().GetClock().UnscaledDeltaTime();
            const float u = std::min(_startingTime, 1.0f);
            _role->SetUpperBodyAngle(Engine::Lerp(_previousAngle, _angle, u));
            ShowTurn(u);
        }
        co_await Engine::NextFrame();
    }
    // A stun can arrive in the frame after the last step of the turn, so the launch is not
    // scheduled until it ends.
    while (_isStunned)
        co_await Engine::NextFrame();
    _pendingCall = GetWorld().GetScheduler().After(
        _launchWeaponTime, [this] { LaunchWeapon(); }, this);
    // The next turn starts from the angle this one reached.
    _previousAngle = _angle;
}

void RangedController::LaunchWeapon() {
    if (!Alive() || !_target) return;
    BeforeLaunch();
    // The shot in hand was rolled earlier, so the growth counts from the next aim on; 58 plus 5
    // stops at 60.
    _hitRate = std::min(_hitRate + _deltaAccuracyRate, MAX_HIT_RATE);
    _role->Attack(_power);
    AfterLaunch();
    _pendingCall = GetWorld().GetScheduler().After(
        _nextAttackTime, [this] { StartShooting(); }, this);
}

void RangedController::Cheer() {
    if (Engine::Animator* anim = _role->Anim.Get()) anim->SetTrigger(GameConst::CONGRAT_TRIGGER);
}

void RangedController::OnPlayerDie() {
    if (!Alive()) return;
    // Either a delayed step or the turn may be under way, so both are stopped.
    GetWorld().GetScheduler().Cancel(_pendingCall);
    StopAllRoutines();
    Cheer();
}

void RangedController::OnPlayerRespawn() {
    _startingTime = 0;
    if (_role)
        if (Engine::Animator* anim = _role->Anim.Get()) anim->SetTrigger(GameConst::IDLE_TRIGGER);
    auto& scheduler = GetWorld().GetScheduler();
    // Without this a step still waiting from before would run beside the new cycle.
    scheduler.Cancel(_pendingCall);
    // The random part spreads out the restarts of several shooters, and the target is looked up
    // only when the delay ends.
    _pendingCall = scheduler.After(
        GameHelper::GetRandomFloat(0.25f, 0.5f) + _nextAttackTime,
        [this] {
            _target = Role::Player::GameObj();
            if (Alive()) StartShooting();
        },
        this);
}

void RangedController::OnBossModeDie() {
    if (!Alive()) return;
    GetWorld().GetScheduler().Cancel(_pendingCall);
    StopAllRoutines();
}

void RangedController::GetStunned() {
    if (_role)
        if (Engine::Animator* anim = _role->Anim.Get()) anim->Speed = 0;
    _isStunned = true;
    // This holds the delayed calls of the whole world, not just this shooter's, until
    // ReleaseStunned resumes them.
    GetWorld().GetScheduler().PauseAll();
}

void RangedController::ReleaseStunned() {
    if (_role)
        if (Engine::Animator* anim = _role->Anim.Get()) anim->Speed = 1;
    _isStunned = false;
    GetWorld().GetScheduler().ResumeAll();
}

} // namespace Valdrin::Control
