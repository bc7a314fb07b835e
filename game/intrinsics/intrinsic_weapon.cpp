/*
 * Decides for each throw whether a weapon carries its effect, and shows or hides the look that
 * goes with it. OnEnabled disarms a reused object and, for a player's weapon, rolls the chance at
 * once; an enemy's is settled later, in SetOwner. Both ways end in Arm, which sets _canCreate and
 * then calls OnArmed, the hook the kinds override.
 */
#include "game/intrinsics/intrinsic_weapon.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "game/combat/base_role.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/weapon_data_handler.hpp"

namespace Valdrin::Weapon {

void IntrinsicWeapon::OnCreate() {
    SpearWeapon::OnCreate();
    _chanceToCreateIntrinsic = LevelValues(_currentLevel).chanceToCreateIntrinsic;
}

void IntrinsicWeapon::OnFirstFrame() {
    // Set on the first frame and not at each launch, so a reused object keeps this damage. An
    // enemy's weapon reads row 3 whatever its level.
    damage = usePlayerData ? LevelValues(Manager::WeaponDataHandler::Instance().GetWeaponLevel(id)).baseDamage
                           : EnemyWeaponConfigSheet::Get(3).damage;
}

void IntrinsicWeapon::OnEnabled() {
    SpearWeapon::OnEnabled();
    // A reused weapon starts unarmed whatever its last throw was; an enemy's decides once its
    // thrower is known.
    _canCreate = false;
    HideEffect();
    // The roll runs from 0 to 99, so a chance of 30 arms on 0 to 29, 0 never arms and 100 always
    // does.
    if (usePlayerData) Arm(Utilities::GameHelper::GetRandomInteger(0, 100, false) < _chanceToCreateIntrinsic);
}

void IntrinsicWeapon::OnDisabled() {
    HideEffect();
    SpearWeapon::OnDisabled();
}

void IntrinsicWeapon::SetOwner(Role::BaseRole* role) {
    SpearWeapon::SetOwner(role);
    if (!usePlayerData) Arm(role && role->FireCount == fireTimes);
}

void IntrinsicWeapon::Arm(bool armed) {
    _canCreate = armed;
    if (Engine::Trace::On())
        Engine::Trace::Emit("intrinsic",
                            {{"weapon", id}, {"type", Utilities::ToString(_type)}, {"armed", armed}});
    if (armed) OnArmed();
}

void IntrinsicWeapon::ShowArmed() {
    if (EffectObject) EffectObject->SetActive(true);
    if (_hidesTrail && Trail) Trail->SetActive(false);
}

void IntrinsicWeapon::HideEffect() {
    if (EffectObject) EffectObject->SetActive(false);
}

void IntrinsicWeapon::TraceEffect(const std::string& target, double amount) const {
    if (Engine::Trace::On())
        Engine::Trace::Emit("effect",
                            {{"type", Utilities::ToString(_type)}, {"target", target}, {"amount", amount}});
}

} // namespace Valdrin::Weapon
