/*
 * Carries an enemy from its first frame, when its gear is fitted, to its death and payout.
 * TakeDamage is the centre: it takes off the health, then either plays a hit reaction or settles
 * the death, with its counts, gear, gold and report. A player's headshot kill ends in Explosion,
 * other kills in ReportDeath and Die. The killer flags are set before either ending, because
 * ReportDeath puts them in the trace.
 */
#include "game/combat/enemy_role.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/render/animation.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/enemy_equipment.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/fight_events.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/gear.hpp"
#include "game/combat/gold_transfer.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/progression/fight_tunables.hpp"

namespace Valdrin::Role {

using Utilities::AchievementType;
namespace GameConst = Utilities::GameConst;
using Utilities::GameplayAudioType;

// A boss wears only what its template placed on it, so that gear is configured here and both
// chances are cleared, which makes the AddStuff call below add nothing.
void EnemyRole::OnFirstFrame() {
    if (IsBoss) {
        ChanceToHelmet = 0;
        ChanceToShield = 0;
        if (Item::Helmet* h = _helmet.Get()) {
            h->SetHeadPart(TheHeadPart.Get());
            h->SetConfigure(1, this);
        }
        if (Item::Shield* s = _shield.Get()) s->SetConfigure(1, this);
        UI::GameplayUI::OnBossShowOff.Invoke();
    }
    AddStuff();
}

void EnemyRole::AddStuff() {
    auto& equipment = Manager::EnemyEquipment::Instance();
    // The test for a positive chance matters: the roll itself lets a chance of 0 win on a draw of
    // 0, so without it a boss could be given random gear.
    if (ChanceToHelmet > 0) equipment.AddHelmetWithChance(ChanceToHelmet, this, 1);
    if (ChanceToShield > 0) equipment.AddShieldWithChance(ChanceToShield, this, 1);
}

void EnemyRole::SetHelmet(Item::Helmet* helmet) { _helmet = helmet; }
void EnemyRole::SetShield(Item::Shield* shield) { _shield = shield; }

void EnemyRole::TakeDamage(Weapon::BaseWeapon* weapon, int baseDamage, float rate) {
    // Hits on a dead enemy stop here, so one death is not counted or paid twice.
    if (IsInvulnerable || !IsAlive()) return;
    // The counts a hit makes, and on the boss's fall the won level and its chest, are one exchange.
    Utilities::GameSaver::Exchange exchange;
    // Damage with no weapon counts as not the player's: it earns no headshot, kill or gold.
    const bool byPlayer = weapon && weapon->OwnerIsPlayer();
    // An exact float comparison, so a caller marks a head hit by passing this same constant, not a
    // value worked out to be near it.
    const bool head = rate == GameConst::EXTEND_HEAD_DAMAGE_RATE;
    LoseHp(DamageOf(baseDamage, rate));
    if (IsBoss) UI::GameplayUI::OnHpBossChange.Invoke(Hp, MaxHp);
    if (head && byPlayer) {
        Role::FightEvents::OnShake.Invoke();
        Manager::GameData::Instance().AddNumberHeadshot(1);
        Manager::AchievementHandler::Instance().PlusAchievement(AchievementType::Headshot, 1);
    }
    auto& factory = Manager::Factory::Instance();
    if (Hp > 0) {
        // The animator may be switched off when the hit lands; it has to be on again before the
        // trigger is set.
        if (Anim && !Anim->Enabled()) Anim->SetEnabled(true);
        if (!byPlayer) factory.CreateTag(ThisTrans().Position(), false);
        if (Anim) Anim->SetTrigger(GameConst::HIT_TRIGGER);
        Role::FightEvents::OnSound.Invoke(HitSound(rate));
        return;
    }

    Role::FightEvents::OnSound.Invoke(GameplayAudioType::EnemyDead);
    _killedByPlayer = byPlayer;
    _killedByHead = head;
    // A headshot kill by the player goes through Explosion, which raises the boss events itself.
    if (IsBoss && !(byPlayer && head)) CountBossDeath();
    // The enemy may still refer to gear it no longer wears, so only a piece that still names it as
    // wearer is disabled.
    if (Item::Helmet* h = _helmet.Get(); h && h->IsWornBy(this)) h->Disable();
    if (Item::Shield* s = _shield.Get(); s && s->IsWornBy(this)) s->Disable();
    factory.CreateTag(ThisTrans().Position(), true);
    if (byPlayer) {
        Manager::GameData::Instance().AddNumberEnemyKilled(1);
        Manager::AchievementHandler::Instance().PlusAchievement(AchievementType::DestroyEnemy, 1);
        if (head) {
            if (TheHeadPart) TheHeadPart->SetTakeForce();
            // Returns without ReportDeath or Die, since this ending reports through Explosion;
            // falling through would report the death again.
            Explosion(false);
            SpawnGold(IsBoss ? 2 * GameConst::GOLD_HEADSHOT : GameConst::GOLD_HEADSHOT);
            return;
        }
        // Paid before ReportDeath, so OnEnemyDeath handlers, which run at once, already find this
        // amount in GoldDropped.
        SpawnGold(IsBoss ? Data::Fight().Rewards.BossKillCoins : Data::Fight().Rewards.KillCoins);
    }
    ReportDeath();
    Die();
}

// Reached from TakeDamage or from ReportExplosionDeath; the condition in TakeDamage keeps a
// headshot kill by the player to the second route, so the boss counts once.
void EnemyRole::CountBossDeath() {
    UI::GameplayUI::OnBossDie.Invoke();
    Manager::AchievementHandler::Instance().PlusAchievement(AchievementType::DestroyBoss, 1);
}

// The headshot field is true only for the player's kills. Both flags are set only in TakeDamage,
// so a death that came another way reports them as false.
void EnemyRole::ReportDeath() {
    if (Engine::Trace::On())
        Engine::Trace::Emit("enemy_death", {{"kind", Utilities::ToString(type)},
                                            {"by_player", _killedByPlayer},
                                            {"headshot", _killedByPlayer && _killedByHead},
                                            {"boss", IsBoss}});
    FightEvents::OnEnemyDeath.Invoke(this);
}

// Sends 0 to the boss bar whatever Hp holds, so the bar empties even when the blast did not come
// through TakeDamage.
void EnemyRole::ReportExplosionDeath() {
    ReportDeath();
    if (IsBoss) {
        UI::GameplayUI::OnHpBossChange.Invoke(0, MaxHp);
        CountBossDeath();
    }
}

// The one place an enemy's death pays. Without a gold transfer in the scene nothing bursts out,
// but the amount asked for is still recorded.
void EnemyRole::SpawnGold(int value) {
    _goldDropped += value;
    if (Utilities::GoldTransfer* transfer = Utilities::GoldTransfer::Instance())
        transfer->SpawnGold(ThisTrans().Position(), value);
}

} // namespace Valdrin::Role
