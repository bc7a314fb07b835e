/*
 * Runs an enemy's attack loop and the release of its fireballs. After a starting pause the
 * controller waits a random time, draws an angle, solves a launch power from the player's
 * position, turns the staff and casts, at once or after a warning; the cast then schedules the
 * next round. Casting stores the power in the role and triggers the animation, while DelayAttack
 * later creates the fireball with that stored force. The waits after the start share one call
 * handle, so the player's death can end the loop and a respawn restart it.
 */
#include "game/enemies/wizard.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/animation.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/fight_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/enemies/cast_trace.hpp"
#include "game/enemies/flicker.hpp"
#include "game/enemies/thrower_role.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/progression/config_tables.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace Valdrin::Role {

void WizardRole::OnCreate() {
    BaseRole::OnCreate();
    MinEulerAngle = _startMinAngle;
    MaxEulerAngle = _startMaxAngle;
}

// IsBoss feeds the health lookup, so it must be set before this runs. The flicker chance must in
// turn be loaded before the controller's StartUp hands it on.
void WizardRole::LoadConfiguration() {
    ChanceToHelmet = 0;
    ChanceToShield = 0;
    const auto& row = EnemyConfigSheet::Get(id);
    SetMaxHp(Manager::GameData::Instance().GetHp(row.maxHp, IsBoss));
    _chanceToFlicker = row.chanceToFlicker;
}

void WizardRole::Attack(float force) {
    if (IsAlive()) _force = force;
}

void WizardRole::SetUpperBodyAngle(float angle) {
    if (WeaponTrans) WeaponTrans->GetTransform().SetLocalRotation(angle);
}

// Drops both launch points, so a DelayAttack that still arrives afterwards finds neither and
// returns without a fireball.
void WizardRole::ReleaseWeapon() {
    Muzzle.Reset();
    DropHeldWeapon(*this);
}

void WizardRole::DelayAttack() {
    if (!IsAlive()) return;
    Engine::SceneObject* from = Muzzle ? Muzzle.Get() : WeaponTrans.Get();
    if (!from) return;
    Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::FireballCreated);
    if (Engine::SceneObject* fireball = Manager::Factory::Instance().CreateFireball(
            _useSpecificWeapon ? _weaponId : 0, from->GetTransform(), _force, this))
        TraceCast(*this, *fireball);
    ++FireCount;
}

} // namespace Valdrin::Role

namespace Valdrin::Control {

namespace GameConst = Utilities::GameConst;
using Utilities::GameHelper;

namespace {
constexpr float PI = 3.1415927f;
constexpr int HIGHEST_ANGLE = 89;
// How far the orb's glow swells over a warned cast.
constexpr float CAST_GLOW_SCALE = 2.2f;
} // namespace

// The lower end stops at 89 so that low + 1 never exceeds the upper bound of 90, which std::clamp
// requires. For example, (0, 0) becomes [0, 1) and (95, 100) becomes [89, 90).
std::pair<int, int> WizardController::AngleRange(int minAngle, int maxAngle) {
    const int low = std::clamp(minAngle, 0, HIGHEST_ANGLE);
    return {low, std::clamp(maxAngle, low + 1, HIGHEST_ANGLE + 1)};
}

// For dx above zero this is the positive root v of k*v*v + o*v = dx. With dx 10, dy 5, 45 degrees
// and gravity 9.81, k is about 0.102 and o about 2.107, giving about 3.98. A target far enough
// above the staff makes the value under o's root negative, and the result is then not a number.
float WizardController::SolveSpeed(float dx, float dy, int angle, float gravity) {
    const float a = static_cast<float>(angle);
    // At 0 degrees k would be 0 and the general formula would divide by it, so the flat throw is
    // dx over the fall time. A dy of 0 gives no finite speed here.
    if (angle == 0) return dx * std::sqrt(std::fabs(gravity / (2 * dy)));
    const float k = std::tan(a * PI / 180) / gravity;
    const float o = std::sqrt((2 * dy + 5 * std::sqrt(a)) / gravity);
    return (std::sqrt(o * o + 4 * dx * k) - o) / (2 * k);
}

// A speed of 3.98 at the default 20 per m/s gives 79.6, spread to roughly 60 to 96. The fallback
// of 200 is spread too, to between 150 and 240.
float WizardController::PowerFor(float speed) const {
    const float power = !std::isfinite(speed) || speed == 0 ? 200.0f : PowerPerSpeed * std::fabs(speed);
    return power * GameHelper::GetRandomFloat(0.75f, 1.2f);
}

void WizardController::OnCreate() {
    _wizard = GetComponent<Role::WizardRole>();
    _target = Role::Player::GameObj();
}

void WizardController::OnEnabled() {
    Role::PlayerRole::OnPlayerDie.SubscribeWhileLive(this, [this] { OnPlayerDie(); });
    Role::PlayerRole::OnPlayerRespawn.SubscribeWhileLive(this, [this] { OnPlayerRespawn(); });
}

void WizardController::OnDisabled() {
    // A stunned wizard that goes away must not leave the whole game frozen.
    if (_isStunned) ReleaseStunned();
}

void WizardController::OnFirstFrame() {
    StartRoutine(StartUp());
}

bool WizardController::Alive() const {
    return _wizard && _wizard->IsAlive();
}

bool WizardController::HasPendingCast() const {
    return GetWorld().GetScheduler().IsPending(_pendingCall);
}

Engine::Routine WizardController::StartUp() {
    if (_flicker && _wizard) _flicker->SetRoleChance(_wizard.Get(), _wizard->ChanceToFlicker());
    co_await Engine::Wait(_timeStarting);
    StartShooting();
}

void WizardController::StartShooting() {
    _timeEachAttack = GameHelper::GetRandomFloat(_minTimeEachAttack, _maxTimeEachAttack);
    auto& scheduler = GetWorld().GetScheduler();
    scheduler.Cancel(_pendingCall);
    _pendingCall = scheduler.After(
        _timeEachAttack, [this] { FindAngleAndPower(); }, this);
}

void WizardController::FindAngleAndPower() {
    Role::WizardRole* wizard = _wizard.Get();
    // Leaving here schedules nothing, so the casting stops until StartShooting is called again.
    if (!Alive() || !_target || !wizard->WeaponTrans) return;
    const Engine::Vec2 w = wizard->WeaponTrans->GetTransform().Position();
    const Engine::Vec2 t = _target->GetTransform().Position();
    const auto [low, high] = AngleRange(_minAngle, _maxAngle);
    _lastAngle = GameHelper::GetRandomInteger(low, high, false);
    if (Logger::ExtendLog::Enabled()) Logger::ExtendLog::Log("Angle: " + std::to_string(_lastAngle));
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current();
    const float gravity = std::fabs(physics ? physics->Gravity().y : -9.81f);
    // The differences run from target to staff, so dx is positive for a player on the left, the
    // side the staff is turned to below.
    _power = PowerFor(SolveSpeed(w.x - t.x, w.y - t.y, _lastAngle, gravity));
    wizard->SetUpperBodyAngle(180 - static_cast<float>(_lastAngle));
    if (CastWarning <= 0) {
        Cast();
        return;
    }
    WarnOfCast();
    auto& scheduler = GetWorld().GetScheduler();
    scheduler.Cancel(_pendingCall);
    _pendingCall = scheduler.After(CastWarning, [this] { Cast(); }, this);
}

void WizardController::WarnOfCast() {
    Role::WizardRole* wizard = _wizard.Get();
    Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::FireballCreated);
    if (Engine::Trace::On()) Engine::Trace::Emit("cast_warning", {{"kind", "Wizard"}, {"seconds", CastWarning}});
    Engine::ShapeRenderer* glow = wizard->CastGlow.Get();
    if (!glow) return;
    // Remembered once, before the first swell, so that a later warning does not take a swollen
    // radius for the resting one. A radius of 0.5 grows to 1.1.
    if (_glowRadius <= 0) _glowRadius = glow->Radius;
    const float rest = _glowRadius;
    _warning.Kill();
    _warning = GetWorld()
                   .GetTweens()
                   .Value(rest, rest * CAST_GLOW_SCALE, CastWarning, [glow](float r) { glow->Radius = r; }, glow)
                   .SetEase(Engine::Ease::InQuad);
}

void WizardController::Cast() {
    Role::WizardRole* wizard = _wizard.Get();
    if (!Alive()) return;
    // The tween is stopped before the radius is put back, or its next step could overwrite it.
    _warning.Kill();
    if (Engine::ShapeRenderer* glow = wizard->CastGlow.Get(); glow && _glowRadius > 0) glow->Radius = _glowRadius;
    if (Engine::Animator* anim = wizard->Anim.Get()) anim->SetTrigger(GameConst::ATTACK_TRIGGER);
    wizard->Attack(_power);
    StartShooting();
}

void WizardController::AfterRelease() {
    if (_flicker && Alive()) _flicker->Flick();
}

// Cancelling the call stops the loop; stopping the routines covers a death during StartUp's wait,
// which would otherwise go on to StartShooting.
void WizardController::OnPlayerDie() {
    if (!Alive()) return;
    GetWorld().GetScheduler().Cancel(_pendingCall);
    StopAllRoutines();
    if (Engine::Animator* anim = _wizard->Anim.Get()) anim->SetTrigger(GameConst::CONGRAT_TRIGGER);
}

void WizardController::OnPlayerRespawn() {
    if (_wizard)
        if (Engine::Animator* anim = _wizard->Anim.Get()) anim->SetTrigger(GameConst::IDLE_TRIGGER);
    // Kept and bound like every other call of the casting: a death before it fires cancels it,
    // and a second respawn replaces it rather than starting a second chain.
    auto& scheduler = GetWorld().GetScheduler();
    scheduler.Cancel(_pendingCall);
    _pendingCall = scheduler.After(
        GameHelper::GetRandomFloat(0.25f, 0.5f),
        [this] {
            _target = Role::Player::GameObj();
            if (Alive()) StartShooting();
        },
        this);
}

void WizardController::OnBossModeDie() {
    if (!Alive()) return;
    GetWorld().GetScheduler().Cancel(_pendingCall);
    StopAllRoutines();
}

void WizardController::GetStunned() {
    if (_wizard)
        if (Engine::Animator* anim = _wizard->Anim.Get()) anim->Speed = 0;
    _isStunned = true;
    // This pauses the world's whole scheduler, not just this wizard's call, so a stun has to be
    // ended by ReleaseStunned.
    GetWorld().GetScheduler().PauseAll();
}

void WizardController::ReleaseStunned() {
    if (_wizard)
        if (Engine::Animator* anim = _wizard->Anim.Get()) anim->Speed = 1;
    _isStunned = false;
    GetWorld().GetScheduler().ResumeAll();
}

} // namespace Valdrin::Control
