#pragma once

#include "engine/core/world.hpp"
#include "game/intrinsics/intrinsic_weapon.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/fight_tunables.hpp"

namespace Valdrin::Weapon {

// Poisons the fighter it strikes: a tick of a tenth of its damage every tick time, for a number
// of ticks or until the victim dies. The ticks run on the weapon, so they end when it goes back
// to its pool; the last counted tick sends it back.
class PoisonWeapon : public IntrinsicWeaponOf<PoisonWeaponSheet> {
public:
    PoisonWeapon() : IntrinsicWeaponOf(Utilities::WeaponIntrinsicType::Poison, true) {}

    float _victimGetPoisonTimeEach = Data::Fight().Weapons.PoisonTick; // s between ticks; a weapon with 0 or less never poisons
    bool _getPoisonUntilDead = false;
    float _timeVictimGetPoison = Data::Fight().Weapons.PoisonTime; // s of counted poison
    // The green puff each tick raises on the victim (from the effect pool).
    Engine::Template TickEfx;

    int TickDamage() const { return _damageVictimGetEach; }
    void TakingIntrinsic(Role::BaseRole& takenRole) override;

protected:
    void OnFirstFrame() override;

private:
    Engine::Routine Poison();
    Engine::Routine PoisonToDead();
    void Tick();

    int _damageVictimGetEach = 5;
    Engine::Ref<Role::BaseRole> _victim;
    int _numberOfTimePoisoning = 0;
};

// Takes all the health the struck fighter has left and gives it to the thrower.
class LifeStealWeapon : public IntrinsicWeaponOf<LifeStealWeaponSheet> {
public:
    LifeStealWeapon() : IntrinsicWeaponOf(Utilities::WeaponIntrinsicType::LifeSteal, false) {}
    void TakingIntrinsic(Role::BaseRole& takenRole) override;
};

// Kills the struck fighter and cuts off the parts that took the blow.
class CutHalfWeapon : public IntrinsicWeaponOf<CutHalfWeaponSheet> {
public:
    CutHalfWeapon() : IntrinsicWeaponOf(Utilities::WeaponIntrinsicType::CutHalf, true) {}
    void TakingIntrinsic(Role::BaseRole& takenRole) override;
};

// Flies as a fireball and blows the struck fighter apart.
class BecomeFireballWeapon : public IntrinsicWeaponOf<BecomeFireballWeaponSheet> {
public:
    BecomeFireballWeapon() : IntrinsicWeaponOf(Utilities::WeaponIntrinsicType::BeFireball, true) {}
    void TakingIntrinsic(Role::BaseRole& takenRole) override;
};

// Steals gold: the player's weapon pays the player, an enemy's takes from the player.
class GoldStealWeapon : public IntrinsicWeaponOf<GoldStealWeaponSheet> {
public:
    GoldStealWeapon() : IntrinsicWeaponOf(Utilities::WeaponIntrinsicType::GoldSteal, false) {}
    int GoldPerSteal() const { return _numberOfGoldSteal; }
    void TakingIntrinsic(Role::BaseRole& takenRole) override;

protected:
    void OnCreate() override;

private:
    int _numberOfGoldSteal = 1;
};

// Stuns the struck fighter for a while (see StunEffect: the stunned side holds and ends it).
class StunnedWeapon : public IntrinsicWeaponOf<StunnedWeaponWeaponSheet> {
public:
    StunnedWeapon() : IntrinsicWeaponOf(Utilities::WeaponIntrinsicType::StunnedWeapon, false) {}
    float _timeStunned = Data::Fight().Weapons.StunTime;
    void TakingIntrinsic(Role::BaseRole& takenRole) override;
};

} // namespace Valdrin::Weapon
