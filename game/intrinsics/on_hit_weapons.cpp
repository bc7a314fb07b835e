/*
 * Holds the effects that act when an armed weapon strikes a fighter. Each TakingIntrinsic leaves
 * at once if the throw is not armed, then works on the struck role through its health, the
 * factory, the fight events or the player's gold. Poison alone goes on after the call, as a
 * routine on the weapon that ticks until its count or its victim runs out. Traced amounts are
 * taken from the health or gold that really changed where the effect can fall short.
 */
#include "game/intrinsics/on_hit_weapons.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/fight_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/intrinsics/stun_effect.hpp"

#include <algorithm>

namespace Valdrin::Weapon {

namespace GameConst = Utilities::GameConst;

// Poison

void PoisonWeapon::OnFirstFrame() {
    IntrinsicWeapon::OnFirstFrame();
    // Must follow the base call, which sets damage. The fraction is dropped: a damage of 57 at a
    // share of 0.1 ticks for 5.
    _damageVictimGetEach = static_cast<int>(static_cast<float>(damage) * Data::Fight().Weapons.PoisonShare);
}

void PoisonWeapon::TakingIntrinsic(Role::BaseRole& takenRole) {
    if (!_canCreate) return;
    if (_victimGetPoisonTimeEach <= 0) {
        // A tick time of 0 would tick without end within one frame.
        Logger::ExtendLog::LogError("Poison tick time must be above 0 on weapon " + std::to_string(id));
        return;
    }
    HideEffect();
    _victim = &takenRole;
    if (!_getPoisonUntilDead) {
        // Held to a sane count: a long poison on a short tick must still fit an int.
        float ticks = std::min(_timeVictimGetPoison / _victimGetPoisonTimeEach, 1e6f);
        // Only whole ticks count: 3 s of poison at 0.8 s a tick is 3.75, which gives 3.
        _numberOfTimePoisoning = static_cast<int>(ticks);
    }
    if (!takenRole.IsAlive()) return;
    StartRoutine(_getPoisonUntilDead ? PoisonToDead() : Poison());
}

void PoisonWeapon::Tick() {
    // Not tested here: both routines make sure the victim is there and alive right before they
    // call.
    Role::BaseRole* victim = _victim.Get();
    TraceEffect(victim->Object().Name(), _damageVictimGetEach);
    if (Engine::PoolManager* pools = Engine::PoolManager::Current(); pools && TickEfx.Build)
        pools->Get(GameConst::EFFECT_POOL)
            .SpawnParticles(TickEfx, victim->ThisTrans().Position() + Engine::Vec2{0, 2.5f}, 0);
    victim->TakeDamage(this, _damageVictimGetEach, 1);
}

Engine::Routine PoisonWeapon::Poison() {
    for (int i = 0; i < _numberOfTimePoisoning; ++i) {
        co_await Engine::Wait(_victimGetPoisonTimeEach);
        // The victim may have died or gone during the wait, so it is looked up afresh before the
        // tick.
        if (!_victim || !_victim->IsAlive()) co_return;
        Tick();
        // The tick itself may have killed the victim.
        if (!_victim || !_victim->IsAlive()) co_return;
        if (i + 1 == _numberOfTimePoisoning) {
            // Sending the weapon back ends its use, so the routine leaves straight after.
            Manager::Factory::Instance().DestroyItem(&Object(), GameConst::WEAPON_POOL);
            co_return;
        }
    }
}

Engine::Routine PoisonWeapon::PoisonToDead() {
    while (_victim && _victim->IsAlive()) {
        // The wait comes before the tick, so the first damage falls one tick time after the
        // strike, as in the counted poison.
        co_await Engine::Wait(_victimGetPoisonTimeEach);
        if (!_victim || !_victim->IsAlive()) co_return;
        Tick();
    }
}

// Life steal

void LifeStealWeapon::TakingIntrinsic(Role::BaseRole& takenRole) {
    if (!_canCreate) return;
    HideEffect();
    if (!takenRole.IsAlive()) return;
    // Exactly what is left, so health never goes below 0; an invulnerable target loses nothing
    // and the thrower gains nothing.
    const int before = takenRole.Hp;
    takenRole.TakeDamage(this, before, 1);
    // Health driven below 0 counts as 0: 40 before and -5 after is 40 stolen, not 45.
    const int stolen = before - std::max(0, takenRole.Hp);
    TraceEffect(takenRole.Object().Name(), stolen);
    if (stolen > 0 && owner && owner->IsAlive()) owner->Recovery(stolen);
}

// Cut in half

void CutHalfWeapon::TakingIntrinsic(Role::BaseRole& takenRole) {
    if (!_canCreate || !takenRole.IsAlive()) return;
    HideEffect();
    // Read before the blow, as the trace reports the health the victim had when it was killed.
    const int hp = takenRole.Hp;
    Role::FightEvents::OnShake.Invoke();
    takenRole.Explosion(false);
    // A fighter that outlives the blow leaves no trace event here, unlike the fireball, which
    // reports 0.
    if (!takenRole.IsAlive()) TraceEffect(takenRole.Object().Name(), hp);
}

// Explode as a fireball

void BecomeFireballWeapon::TakingIntrinsic(Role::BaseRole& takenRole) {
    if (!_canCreate || !takenRole.IsAlive()) return;
    auto& factory = Manager::Factory::Instance();
    // The burst is shown where the weapon is, not at the middle of the victim.
    const Engine::Vec2 at = GetTransform().Position();
    factory.CreateExplosion(0, at);
    // The factory's explosion call shows nothing: the burst is the fireball's own effect.
    factory.CreateEfx(Utilities::EffectType::Explosion, at);
    Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::HitFireball);
    Role::FightEvents::OnShake.Invoke();
    const int hp = takenRole.Hp;
    takenRole.Explosion(true);
    TraceEffect(takenRole.Object().Name(), takenRole.IsAlive() ? 0 : hp);
    // Last, because the steps above still use this weapon for its kind and for the trace.
    factory.DestroyItem(&Object(), GameConst::WEAPON_POOL);
}

// Steal gold

void GoldStealWeapon::OnCreate() {
    IntrinsicWeapon::OnCreate();
    // A table value of 0 or less still steals 1.
    _numberOfGoldSteal = std::max(1, GoldStealWeaponSheet::Get(_currentLevel).numberGoldSteal);
}

void GoldStealWeapon::TakingIntrinsic(Role::BaseRole& takenRole) {
    // There is no test for life here, so the blow that kills a fighter can still pay.
    if (!_canCreate) return;
    HideEffect();
    auto& factory = Manager::Factory::Instance();
    auto& data = Manager::GameData::Instance();
    const int n = _numberOfGoldSteal;
    Engine::Transform* player = Role::Player::Trans();
    Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::CoinsOut);
    if (usePlayerData) {
        if (player) factory.CreatePlayerGoldTag(player->Position(), n, true);
        // The gold is added to the player's purse without being taken from the victim.
        data.AddGold(n);
        TraceEffect(takenRole.Object().Name(), n);
        return;
    }
    if (player) factory.CreatePlayerGoldTag(player->Position(), n, false);
    if (owner) factory.CreateGoldTag(owner->ThisTrans().Position(), n, true);
    // The purse cannot go below 0 this way: with 3 gold and 5 to steal, 3 is taken and traced.
    const int taken = std::min(data.Gold(), n);
    data.MinusGold(taken);
    TraceEffect(GameConst::PLAYER_TAG, taken);
}

// Stun

void StunnedWeapon::TakingIntrinsic(Role::BaseRole& takenRole) {
    if (!_canCreate || !takenRole.IsAlive()) return;
    HideEffect();
    // The time is kept on the victim, so this weapon may go back to its pool without ending the
    // stun.
    Misc::StunEffect::Stun(takenRole, _timeStunned);
}

} // namespace Valdrin::Weapon
