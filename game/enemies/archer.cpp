#include "game/enemies/archer.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/animation.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/player_role.hpp"
#include "game/enemies/archer_role.hpp"
#include "game/foundation/game_const.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/progression/config_tables.hpp"

#include <algorithm>
#include <cfloat>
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

float ArcherController::StartHitRate(float baseHitRate, int level) {
    return std::min(baseHitRate + 0.4f * static_cast<float>(level), MAX_START_HIT_RATE);
}

float ArcherController::SolveSpeed(float dx, float dy, float thetaDegrees, float gravity) {
    if (std::fabs(thetaDegrees) < FLT_MIN) return dx * std::sqrt(std::fabs(gravity / (2 * dy)));
    float t = std::tan(thetaDegrees * PI / 180);
    return std::sqrt(dx * (dx * gravity) / ((dy - dx * t) * 2));
}

float ArcherController::PowerFromSpeed(float speed) const {
    // No real solution, or aimed exactly at the target or level with it: shoot at full power.
    if (!std::isfinite(speed) || speed == 0) return MAX_POWER;
    return std::clamp(PowerPerSpeed * std::fabs(speed), MIN_POWER, MAX_POWER);
}

void ArcherController::OnCreate() {
    _archer = GetComponent<Role::ArcherRole>();
    _target = Role::Player::GameObj();
}

void ArcherController::OnEnabled() {
    Role::PlayerRole::OnPlayerDie.SubscribeWhileLive(this, [this] { OnPlayerDie(); });
    Role::PlayerRole::OnPlayerRespawn.SubscribeWhileLive(this, [this] { OnPlayerRespawn(); });
}

void ArcherController::OnDisabled() {
    // A stunned archer that goes away must not leave the whole game frozen.
    if (_isStunned) ReleaseStunned();
}

void ArcherController::OnFirstFrame() { StartRoutine(StartUp()); }

bool ArcherController::Alive() const { return _archer && _archer->IsAlive(); }

Engine::Routine ArcherController::StartUp() {
    if (_archer) {
        _archer->DisableAnim();
        if (auto it = EnemyConfigSheet::GetDictionary().find(_archer->id); it != EnemyConfigSheet::GetDictionary().end())
            _baseHitRate = static_cast<float>(it->second.baseHitRate);
    }
    GetHitRate();
    CalculateAllPosition();
    co_await Engine::Wait(_waitingTime);
    if (!Alive() || !_target) co_return;
    if (_rHoldArm) _rHoldArm->GetTransform().SetLocalPosition(_armRHoldStartPosition);
    if (_rShoulderArm) _rShoulderArm->GetTransform().SetLocalPosition(_armRShoulderStartPosition);
    StartShooting();
}

void ArcherController::GetHitRate() {
    _hitRate = StartHitRate(_baseHitRate, Manager::GameData::Instance().CurrentLevel());
}

// The template is authored with the bow fully drawn; the rest pose is derived from it.
void ArcherController::CalculateAllPosition() {
    Role::ArcherRole* archer = _archer.Get();
    if (!archer) return;
    if (archer->WeaponTrans) _defaultWeaponPosition = archer->WeaponTrans->GetTransform().LocalPosition();
    if (_rHoldArm) _defaultRightHoldArmPosition = _rHoldArm->GetTransform().LocalPosition();
    if (_rShoulderArm) _defaultRightShoulderArmPosition = _rShoulderArm->GetTransform().LocalPosition();
    _armRHoldStartPosition = {_armRHoldStartPosX, _defaultRightHoldArmPosition.y};
    _armRShoulderStartPosition = {_armRShoulderStartPosX, _defaultRightShoulderArmPosition.y};
    Engine::Vec2 p0, p1;
    if (Engine::ShapeRenderer* line = archer->BowLine.Get()) {
        p0 = line->PointA;
        p1 = line->PointB;
    }
    _finalBowLinePosition = p1;
    _defaultBowLinePosition = {p0.x, p1.y};
    const float draw = p1.x - p0.x;
    _finalWeaponPosition = {_defaultWeaponPosition.x + draw, _defaultWeaponPosition.y};
    _finalRightHoldArmPosition = {_armRHoldStartPosX + draw, _armRHoldStartPosition.y};
}

void ArcherController::StartShooting() {
    if (_archer) _archer->DisableAnim();
    FindAngleAndPower();
}

float ArcherController::WeaponTheta() const {
    return Normalised(_archer->WeaponTrans->GetTransform().Rotation());
}

void ArcherController::DrawAngle(float low, float high) {
    _angle = GameHelper::GetRandomFloat(low, high);
    _archer->SetUpperBodyAngle(_angle);
}

void ArcherController::FindAngleAndPower() {
    Role::ArcherRole* archer = _archer.Get();
    if (!Alive() || !_target || !archer->WeaponTrans) return;
    Engine::SceneObject* held = archer->WeaponTrans.Get();
    held->SetActive(true);

    _aimed = static_cast<float>(GameHelper::GetRandomInteger(0, 100, false)) < _hitRate;
    const float low = _aimed ? 0 : archer->MinEulerAngle;
    const float high = _aimed ? archer->MaxEulerAngle : 0;
    DrawAngle(low, high);
    held->GetTransform().SetLocalPosition(_finalWeaponPosition);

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
            if (theta <= 0) kept = true;
            else t = std::tan(theta * PI / 180);
        }
        if (!kept) {
            _angle = 0;
            archer->SetUpperBodyAngle(0);
        }
    }

    Engine::Vec2 w = held->GetTransform().Position();
    Engine::Vec2 target = _target->GetTransform().Position();
    const float speed = SolveSpeed(w.x - target.x, w.y - target.y, WeaponTheta(), Gravity());
    _power = PowerFromSpeed(speed);
    if (!_aimed) _power *= GameHelper::GetRandomFloat(0.95f, 1.25f);
    if (Engine::Trace::On())
        Engine::Trace::Emit("archer_aim", {{"aimed", _aimed}, {"angle", _angle}, {"power", _power}, {"hit_rate", _hitRate}});
    _startingTime = 0;
    StartRoutine(Rotate());
}

void ArcherController::SetPullPoint(Engine::Vec2 p) {
    if (Engine::ShapeRenderer* line = _archer ? _archer->BowLine.Get() : nullptr) line->PointB = p;
}

Engine::Routine ArcherController::Rotate() {
    while (_startingTime < 1) {
        if (!Alive()) {
            SetPullPoint(_defaultBowLinePosition);
            co_return;
        }
        if (!_isStunned) {
            _startingTime += GetWorld().GetClock().UnscaledDeltaTime();
            const float u = std::min(_startingTime, 1.0f);
            _archer->SetUpperBodyAngle(Engine::Lerp(_previousAngle, _angle, u));
            if (_rHoldArm) _rHoldArm->GetTransform().SetLocalPosition(Engine::Vec2::Lerp(_armRHoldStartPosition, _finalRightHoldArmPosition, u));
            SetPullPoint(Engine::Vec2::Lerp(_defaultBowLinePosition, _finalBowLinePosition, u));
            if (Engine::ShapeRenderer* line = _archer->BowLine.Get(); line && _archer->WeaponTrans)
                _archer->WeaponTrans->GetTransform().SetLocalPosition({line->PointB.x + _deltaX, line->PointB.y + _deltaY});
        }
        co_await Engine::NextFrame();
    }
    while (_isStunned) co_await Engine::NextFrame();
    _pendingCall = GetWorld().GetScheduler().After(_launchWeaponTime, [this] { LaunchWeapon(); }, this);
    _previousAngle = _angle;
}

void ArcherController::LaunchWeapon() {
    if (!Alive()) return;
    SetPullPoint(_defaultBowLinePosition);
    if (_rHoldArm) _rHoldArm->GetTransform().SetLocalPosition(_armRHoldStartPosition);
    _hitRate = std::min(_hitRate + _deltaAccuracyRate, MAX_HIT_RATE);
    _archer->Attack(_power);
    DelayHideWeapon();
    _pendingCall = GetWorld().GetScheduler().After(_nextAttackTime, [this] { StartShooting(); }, this);
}

void ArcherController::DelayHideWeapon() {
    if (Alive() && _archer->WeaponTrans) _archer->WeaponTrans->SetActive(false);
}

void ArcherController::OnPlayerDie() {
    if (!Alive()) return;
    GetWorld().GetScheduler().Cancel(_pendingCall);
    StopAllRoutines();
    if (Engine::Animator* anim = _archer->Anim.Get()) {
        anim->SetEnabled(true);
        anim->SetTrigger(GameConst::CONGRAT_TRIGGER);
    }
}

void ArcherController::OnPlayerRespawn() {
    _startingTime = 0;
    if (_archer)
        if (Engine::Animator* anim = _archer->Anim.Get()) anim->SetTrigger(GameConst::IDLE_TRIGGER);
    auto& scheduler = GetWorld().GetScheduler();
    scheduler.Cancel(_pendingCall);
    _pendingCall = scheduler.After(GameHelper::GetRandomFloat(0.25f, 0.5f) + _nextAttackTime, [this] {
        _target = Role::Player::GameObj();
        if (Alive()) StartShooting();
    }, this);
}

void ArcherController::OnBossModeDie() {
    if (!Alive()) return;
    GetWorld().GetScheduler().Cancel(_pendingCall);
    StopAllRoutines();
}

void ArcherController::GetStunned() {
    if (_archer)
        if (Engine::Animator* anim = _archer->Anim.Get()) anim->Speed = 0;
    _isStunned = true;
    GetWorld().GetScheduler().PauseAll();
}

void ArcherController::ReleaseStunned() {
    if (_archer)
        if (Engine::Animator* anim = _archer->Anim.Get()) anim->Speed = 1;
    _isStunned = false;
    GetWorld().GetScheduler().ResumeAll();
}

} // namespace Valdrin::Control
