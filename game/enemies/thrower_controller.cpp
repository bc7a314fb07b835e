#include "game/enemies/thrower_controller.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/animation.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/player_role.hpp"
#include "game/enemies/archer.hpp"
#include "game/foundation/game_const.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_helper.hpp"

#include <algorithm>
#include <cmath>

namespace Valdrin::Control {

using Utilities::GameConst;
using Utilities::GameHelper;

namespace {
constexpr float PI = 3.1415927f;
constexpr int CLEARANCE_TRIES = 11;

float Normalised(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

float Gravity() {
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current();
    return std::fabs(physics ? physics->Gravity().y : -9.81f);
}
} // namespace

float ThrowerController::PivotOf(float rotationDegrees) {
    float d = Normalised(rotationDegrees);
    return d > 180 ? d - 360 : d;
}

void ThrowerController::OnCreate() {
    _role = GetComponent<Role::EnemyRole>();
    _target = Role::Player::GameObj();
}

void ThrowerController::OnEnabled() {
    Role::PlayerRole::OnPlayerDie.SubscribeWhileLive(this, [this] { OnPlayerDie(); });
    Role::PlayerRole::OnPlayerRespawn.SubscribeWhileLive(this, [this] { OnPlayerRespawn(); });
}

void ThrowerController::OnDisabled() {
    // A stunned thrower that goes away must not leave the whole game frozen.
    if (_isStunned) ReleaseStunned();
}

void ThrowerController::OnFirstFrame() {
    StartRoutine(StartUp());
}

bool ThrowerController::Alive() const {
    return _role && _role->IsAlive();
}

Engine::Routine ThrowerController::StartUp() {
    GetHitRate();
    co_await Engine::Wait(_waitingTime);
    if (!Alive() || !_target) co_return;
    Role::EnemyRole* role = _role.Get();
    role->SetUpperBodyAngle(0);
    if (role->WeaponTrans) _zeroAngle = PivotOf(role->WeaponTrans->GetTransform().Rotation());
    StartShooting();
}

void ThrowerController::GetHitRate() {
    _hitRate = ArcherController::StartHitRate(_baseHitRate, Manager::GameData::Instance().CurrentLevel());
}

void ThrowerController::StartShooting() {
    auto& scheduler = GetWorld().GetScheduler();
    scheduler.Cancel(_pendingCall);
    _pendingCall = scheduler.After(
        GameHelper::GetRandomFloat(MinPauseBeforeAim, MaxPauseBeforeAim), [this] { FindAngleAndPower(); },
        this);
}

float ThrowerController::WeaponTheta() const {
    return Normalised(_role->WeaponTrans->GetTransform().Rotation());
}

void ThrowerController::DrawAngle(float low, float high) {
    _angle = GameHelper::GetRandomFloat(low, high);
    _role->SetUpperBodyAngle(_angle);
}

void ThrowerController::FindAngleAndPower() {
    Role::EnemyRole* role = _role.Get();
    if (!Alive() || !_target || !role->WeaponTrans) return;
    Engine::SceneObject* held = role->WeaponTrans.Get();

    _aimed = static_cast<float>(GameHelper::GetRandomInteger(0, 100, false)) < _hitRate;
    const float low = _aimed ? _zeroAngle : role->MinEulerAngle;
    const float high = _aimed ? role->MaxEulerAngle : _zeroAngle;
    DrawAngle(low, high);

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
        if (!kept) {
            _angle = _zeroAngle;
            role->SetUpperBodyAngle(_angle);
        }
    }

    Engine::Vec2 w = held->GetTransform().Position();
    Engine::Vec2 target = _target->GetTransform().Position();
    _power = PowerFor(ArcherController::SolveSpeed(w.x - target.x, w.y - target.y, WeaponTheta(), Gravity()),
                      _aimed);
    // The angle was applied only to measure; the turn shows it from the previous one.
    role->SetUpperBodyAngle(_previousAngle);
    _startingTime = 0;
    StartRoutine(Rotate());
}

Engine::Routine ThrowerController::Rotate() {
    while (_startingTime < 1) {
        if (!Alive()) co_return;
        if (!_isStunned) {
            _startingTime += GetWorld().GetClock().UnscaledDeltaTime();
            _role->SetUpperBodyAngle(Engine::Lerp(_previousAngle, _angle, std::min(_startingTime, 1.0f)));
        }
        co_await Engine::NextFrame();
    }
    while (_isStunned)
        co_await Engine::NextFrame();
    _pendingCall = GetWorld().GetScheduler().After(
        _launchWeaponTime, [this] { LaunchWeapon(); }, this);
    _previousAngle = _angle;
}

void ThrowerController::LaunchWeapon() {
    if (!Alive() || !_target) return;
    _hitRate = std::min(_hitRate + _deltaAccuracyRate, MAX_HIT_RATE);
    _role->Attack(_power);
    AfterLaunch();
    _pendingCall = GetWorld().GetScheduler().After(
        _nextAttackTime, [this] { StartShooting(); }, this);
}

void ThrowerController::OnPlayerDie() {
    if (!Alive()) return;
    GetWorld().GetScheduler().Cancel(_pendingCall);
    StopAllRoutines();
    if (Engine::Animator* anim = _role->Anim.Get()) anim->SetTrigger(GameConst::CONGRAT_TRIGGER);
}

void ThrowerController::OnPlayerRespawn() {
    _startingTime = 0;
    if (_role)
        if (Engine::Animator* anim = _role->Anim.Get()) anim->SetTrigger(GameConst::IDLE_TRIGGER);
    auto& scheduler = GetWorld().GetScheduler();
    scheduler.Cancel(_pendingCall);
    _pendingCall = scheduler.After(
        GameHelper::GetRandomFloat(0.25f, 0.5f) + _nextAttackTime,
        [this] {
            _target = Role::Player::GameObj();
            if (Alive()) StartShooting();
        },
        this);
}

void ThrowerController::OnBossModeDie() {
    if (!Alive()) return;
    GetWorld().GetScheduler().Cancel(_pendingCall);
    StopAllRoutines();
}

void ThrowerController::GetStunned() {
    if (_role)
        if (Engine::Animator* anim = _role->Anim.Get()) anim->Speed = 0;
    _isStunned = true;
    GetWorld().GetScheduler().PauseAll();
}

void ThrowerController::ReleaseStunned() {
    if (_role)
        if (Engine::Animator* anim = _role->Anim.Get()) anim->Speed = 1;
    _isStunned = false;
    GetWorld().GetScheduler().ResumeAll();
}

} // namespace Valdrin::Control
