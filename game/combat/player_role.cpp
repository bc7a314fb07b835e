/*
 * Runs the player's fighter from its first frame to the removal of its body, and keeps a cached
 * lookup of the current one. A throw takes two steps: Attack stores the force and triggers the
 * animation, then DelayAttack, called at the release moment, has the equipment make the flying
 * weapon and hides the held one. _attackPending and _fightWon hold back new attacks between those
 * steps and after a boss's death. Damage that empties the health puts away the armour, starts the
 * death and announces it; DeathDelay later destroys the body and clears the lookup.
 */
#include "game/combat/player_role.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/animation.hpp"
#include "engine/services/haptics.hpp"
#include "game/combat/fight_events.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/line_controller.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/weapon_data_handler.hpp"

#include <algorithm>

namespace Valdrin::Role {

namespace GameConst = Utilities::GameConst;
using Utilities::GameplayAudioType;

void PlayerRole::OnCreate() {
    BaseRole::OnCreate();
    _equipment = GetComponent<PlayerEquipment>();
    // Whatever controls the fighter (a hand or the auto-aim) works inside the authored range.
    SetStartAngle();
}

// The flag set here outlives the boss's death until PrepareOnNext clears it, and Attack refuses
// throws in between.
void PlayerRole::OnEnabled() {
    UI::GameplayUI::OnBossDie.SubscribeWhileLive(this, [this] { _fightWon = true; });
}

// The bubble is an object beside the fighter, so it has to be destroyed together with it.
void PlayerRole::OnDestroyed() {
    if (_protection) GetWorld().Destroy(_protection.Get());
}

void PlayerRole::OnFirstFrame() {
    // The bubble stands beside the fighter; it was placed when the root was still at the origin.
    if (Engine::SceneObject* bubble = _protection.Get())
        bubble->GetTransform().SetPosition(GetTransform().Position() + BubbleOffset);
    // Zero picks the default protection time. The bubble must be inactive at this point, or the
    // call does nothing.
    CreateProtection(0);
    StartRoutine(DelayEquip());
}

Engine::Routine PlayerRole::DelayEquip() {
    co_await Engine::EndOfFrame();
    auto& data = Manager::GameData::Instance();
    if (PlayerEquipment* eq = _equipment.Get()) {
        // A negative id means there is no weapon set for this run, and the saved weapon is used
        // instead. For the helmet and shield below, a negative id means nothing is worn.
        const int forRun = Manager::WeaponDataHandler::Instance().WeaponForRun();
        eq->ChangeWeapon(forRun >= 0 ? forRun : data.CurrentWeaponId());
        if (data.CurrentHelmetId() >= 0) eq->ChangeHelmet(data.CurrentHelmetId());
        if (data.CurrentShieldId() >= 0) eq->ChangeShield(data.CurrentShieldId());
    }
}

void PlayerRole::Attack(float force) {
    // A new attack before the last one's release moment would restart the animation, and the
    // spear already ordered would never leave.
    if (!IsAlive() || _attackPending || _fightWon || !Anim) return;
    _force = force;
    _attackPending = true;
    Anim->SetTrigger(GameConst::ATTACK_TRIGGER);
}

void PlayerRole::OnDisabled() {
    // A restarted animator never reaches the release moment of the attack it dropped.
    _attackPending = false;
}

// Second half of a throw. The pending flag is cleared before the life check, so a fighter that
// dies between the two steps is not left with an attack pending. OnPlayerThrow fires only if the
// equipment really made a weapon, while the sound does not depend on it.
void PlayerRole::DelayAttack() {
    _attackPending = false;
    if (!IsAlive()) return;
    Role::FightEvents::OnSound.Invoke(GameplayAudioType::SpearCreated);
    if (_equipment && _equipment->CreateWeapon(_force)) OnPlayerThrow.Invoke();
    HideTempWeapon();
}

// Hides the weapon in the hand while its thrown copy flies; ShowTempWeapon brings the same object
// back.
void PlayerRole::HideTempWeapon() {
    if (!IsAlive() || !_equipment) return;
    if (Engine::SceneObject* held = _equipment->WeaponTemp()) held->SetActive(false);
}

void PlayerRole::ShowTempWeapon() {
    if (!IsAlive() || !_equipment) return;
    if (Engine::SceneObject* held = _equipment->WeaponTemp()) held->SetActive(true);
}

// Clamps to the current range before turning the body. With the default range of -40 to 60, an
// angle of 75 becomes 60 and -50 becomes -40.
void PlayerRole::SetUpperBodyAngle(float angle) {
    angle = std::min(angle, MaxEulerAngle);
    angle = std::max(angle, MinEulerAngle);
    if (UpperBodyTrans) UpperBodyTrans->GetTransform().SetLocalRotation(angle);
}

void PlayerRole::SetStartAngle() {
    MinEulerAngle = _startMinAngle;
    MaxEulerAngle = _startMaxAngle;
}

// WeaponTrans doubles as the mark that the weapon is still held: it is reset at the end, so a
// second call returns at once and drops nothing. Without a hand part the weapon falls with zero
// velocity.
void PlayerRole::ReleaseWeapon() {
    if (!WeaponTrans) return;
    // The hand is a point of the arm and stays with the body (which goes after a while, or at a
    // restart); what falls is the weapon it held.
    if (_equipment) _equipment->DropWeapon(PartHolderWeapon ? PartHolderWeapon->GetBodyVelocity() : Engine::Vec2{});
    if (Line) Line->SetLineActive(false);
    WeaponTrans.Reset();
}

// Readies the living fighter for the next level: full health, level aim, and the saved helmet and
// shield put on again. The held weapon is left as it is.
void PlayerRole::PrepareOnNext() {
    _fightWon = false;
    // The event carries the new health because Hp still has its old value while the listeners run.
    OnHpChange.Invoke(MaxHp);
    Hp = MaxHp;
    SetUpperBodyAngle(0);
    auto& data = Manager::GameData::Instance();
    if (PlayerEquipment* eq = _equipment.Get()) {
        if (data.CurrentHelmetId() >= 0) eq->ChangeHelmet(data.CurrentHelmetId());
        if (data.CurrentShieldId() >= 0) eq->ChangeShield(data.CurrentShieldId());
    }
}

void PlayerRole::ResetEquipmentIndex() {
    if (_equipment) _equipment->ResetIndex();
}

bool PlayerRole::IsShieldUp() const { return _equipment && _equipment->ShieldAvailable(); }

// Raises the bubble for timeExist seconds, or for the default time when the value is zero or less.
// A call while the bubble is already up is ignored and does not extend it, so the first timer
// still decides when it goes down.
void PlayerRole::CreateProtection(float timeExist) {
    Engine::SceneObject* bubble = _protection.Get();
    if (!bubble || bubble->ActiveSelf()) return;
    if (timeExist <= 0) timeExist = _defaultTimeProtectionExist;
    Role::FightEvents::OnSound.Invoke(GameplayAudioType::ShieldUp);
    bubble->SetActive(true);
    GetWorld().GetScheduler().After(timeExist, [bubble] { bubble->SetActive(false); }, bubble);
}

void PlayerRole::ReportDeath() {
    OnPlayerDie.Invoke();
    FightEvents::OnPlayerLost.Invoke();
}

void PlayerRole::ReportExplosionDeath() { ReportDeath(); }

// A null attacker, or one that is not an enemy, leaves the previous blow in place. Both fields are
// written together, so a common enemy's blow also clears the name of a boss that struck earlier.
void PlayerRole::NoteBlowFrom(const BaseRole* attacker) {
    const auto* enemy = dynamic_cast<const EnemyRole*>(attacker);
    if (!enemy) return;
    _lastBlow.Kind = static_cast<int>(enemy->type);
    // A boss's object carries its name.
    _lastBlow.Boss = enemy->IsBoss ? enemy->Object().Name() : std::string();
}

// Notes who struck before taking the health, so listeners of the death events can already read
// LastBlow. A null weapon still does damage but leaves the last blow unchanged.
void PlayerRole::TakeDamage(Weapon::BaseWeapon* weapon, int baseDamage, float rate) {
    if (IsInvulnerable || !IsAlive()) return;
    if (weapon) NoteBlowFrom(weapon->owner.Get());
    LoseHp(DamageOf(baseDamage, rate));
    Role::FightEvents::OnVibrate.Invoke(Engine::HapticKind::MediumImpact);
    if (Hp > 0) {
        Role::FightEvents::OnSound.Invoke(HitSound(rate));
        return;
    }
    Role::FightEvents::OnSound.Invoke(GameplayAudioType::PlayerDead);
    if (_equipment) {
        _equipment->DisableHelmet();
        _equipment->DisableShield();
    }
    Die();
    OnPlayerDie.Invoke();
    auto& data = Manager::GameData::Instance();
    // The high score is stored before OnPlayerLost is announced, so a listener that shows it reads
    // the updated value.
    if (data.CurrentScore() >= data.HighScore()) data.SetHighScore(data.CurrentScore());
    FightEvents::OnPlayerLost.Invoke();
}

Engine::Routine PlayerRole::DeathDelay() {
    co_await Engine::Wait(GameConst::TIME_AUTO_POOL);
    // The body may have been destroyed during the wait, for instance by a restart, and then there
    // is nothing left to remove.
    if (!IsDestroyed()) {
        GetWorld().Destroy(&Object());
        // Clears the cache so that the next reader searches by tag again and can find a new
        // player.
        Player::Reset();
    }
}

// Searches only when the cached reference is empty. A failed search is not remembered, so the next
// call tries again; without a current world the result is null.
Engine::SceneObject* Player::GameObj() {
    if (!_gameObject && Engine::World::HasCurrent())
        _gameObject = Engine::World::Current().FindWithTag(GameConst::PLAYER_TAG);
    return _gameObject.Get();
}

PlayerRole* Player::Role() {
    if (!_role)
        if (Engine::SceneObject* o = GameObj()) _role = o->GetComponent<PlayerRole>();
    return _role.Get();
}

Engine::Transform* Player::Trans() {
    Engine::SceneObject* o = GameObj();
    return o ? &o->GetTransform() : nullptr;
}

void Player::Reset() {
    _gameObject.Reset();
    _role.Reset();
}

// Refreshes both references at once. The reset has to come first, since the two lookups keep
// whatever is still cached.
void Player::Update() {
    Reset();
    GameObj();
    Role();
}

} // namespace Valdrin::Role
