/*
 * Turns a solved launch speed into bow force and animates the draw by moving the pieces directly,
 * with the animator switched off. StartUp measures the authored pose, waits, then starts the first
 * aim; the turn and launch hooks move pieces between the rest and drawn positions that measurement
 * stored. The string's pull point leads: ShowTurn moves it first and places the arrow from it. The
 * arrow in the hand is only posed, shown and hidden here, while the one that flies is made by
 * ArcherRole::Attack.
 */
#include "game/enemies/archer.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/render/animation.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/enemies/archer_role.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/progression/config_tables.hpp"

#include <algorithm>
#include <cmath>

namespace Valdrin::Control {

namespace GameConst = Utilities::GameConst;
using Utilities::GameHelper;

float ArcherController::PowerFromSpeed(float speed) const {
    // No real solution, or aimed exactly at the target or level with it: shoot at full power.
    if (!std::isfinite(speed) || speed == 0) return MAX_POWER;
    // Only the size of the speed counts. With the default 24 per m/s, -5 gives 120, 1 gives 24 and
    // is raised to 40, and 10 gives 240 and is cut to 200.
    return std::clamp(PowerPerSpeed * std::fabs(speed), MIN_POWER, MAX_POWER);
}

float ArcherController::PowerFor(float speed, bool aimed) const {
    float power = PowerFromSpeed(speed);
    // Applied after the clamp, so a spoiled shot can leave the range: 200 may become 250, and 40
    // may become 38.
    if (!aimed) power *= GameHelper::GetRandomFloat(0.95f, 1.25f);
    return power;
}

void ArcherController::OnCreate() {
    RangedController::OnCreate();
    _archer = GetComponent<Role::ArcherRole>();
}

Engine::Routine ArcherController::StartUp() {
    if (_archer) {
        _archer->DisableAnim();
        // An id without a row keeps the _baseHitRate it already had.
        if (auto it = EnemyConfigSheet::GetDictionary().find(_archer->id);
            it != EnemyConfigSheet::GetDictionary().end())
            _baseHitRate = static_cast<float>(it->second.baseHitRate);
    }
    GetHitRate();
    CalculateAllPosition();
    co_await Engine::Wait(_waitingTime);
    // The archer may have died or lost its target during the wait, so both are checked only now.
    if (!Alive() || !_target) co_return;
    if (_rHoldArm) _rHoldArm->GetTransform().SetLocalPosition(_armRHoldStartPosition);
    if (_rShoulderArm) _rShoulderArm->GetTransform().SetLocalPosition(_armRShoulderStartPosition);
    StartShooting();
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
    // With PointA at (0, 1) and PointB at (0.5, 0), the rest point is (0, 0) and draw is 0.5, so a
    // hand starting at x 0.2 ends at 0.7. The string must still be drawn when this runs: with
    // PointB already at rest, draw would be 0 and the turn would move nothing.
    const float draw = p1.x - p0.x;
    _finalWeaponPosition = {_defaultWeaponPosition.x + draw, _defaultWeaponPosition.y};
    _finalRightHoldArmPosition = {_armRHoldStartPosX + draw, _armRHoldStartPosition.y};
}

void ArcherController::StartShooting() {
    // Cheer switches the animator back on, so it has to be switched off again here.
    if (_archer) _archer->DisableAnim();
    FindAngleAndPower();
}

void ArcherController::TakeUp(Engine::SceneObject& held) {
    held.SetActive(true);
}

void ArcherController::PoseForAim(Engine::SceneObject& held) {
    held.GetTransform().SetLocalPosition(_finalWeaponPosition);
}

void ArcherController::Aimed() {
    if (Engine::Trace::On())
        Engine::Trace::Emit(
            "archer_aim",
            {{"aimed", LastShotAimed()}, {"angle", _angle}, {"power", Power()}, {"hit_rate", _hitRate}});
}

void ArcherController::SetPullPoint(Engine::Vec2 p) {
    if (Engine::ShapeRenderer* line = _archer ? _archer->BowLine.Get() : nullptr) line->PointB = p;
}

void ArcherController::ShowTurn(float u) {
    if (_rHoldArm)
        _rHoldArm->GetTransform().SetLocalPosition(
            Engine::Vec2::Lerp(_armRHoldStartPosition, _finalRightHoldArmPosition, u));
    // Goes before the arrow is placed, which reads PointB back; swapped, the arrow would trail the
    // string by one call.
    SetPullPoint(Engine::Vec2::Lerp(_defaultBowLinePosition, _finalBowLinePosition, u));
    if (Engine::ShapeRenderer* line = _archer->BowLine.Get(); line && _archer->WeaponTrans)
        _archer->WeaponTrans->GetTransform().SetLocalPosition(
            {line->PointB.x + _deltaX, line->PointB.y + _deltaY});
}

void ArcherController::TurnAborted() {
    SetPullPoint(_defaultBowLinePosition);
}

void ArcherController::BeforeLaunch() {
    SetPullPoint(_defaultBowLinePosition);
    if (_rHoldArm) _rHoldArm->GetTransform().SetLocalPosition(_armRHoldStartPosition);
}

void ArcherController::AfterLaunch() {
    DelayHideWeapon();
}

void ArcherController::DelayHideWeapon() {
    if (Alive() && _archer->WeaponTrans) _archer->WeaponTrans->SetActive(false);
}

void ArcherController::Cheer() {
    if (Engine::Animator* anim = _archer->Anim.Get()) {
        anim->SetEnabled(true);
        anim->SetTrigger(GameConst::CONGRAT_TRIGGER);
    }
}

} // namespace Valdrin::Control
