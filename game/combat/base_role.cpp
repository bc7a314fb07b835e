/*
 * Keeps a fighter's health and carries it through death. Healing and damage announce a signed
 * amount through OnHpChange before Hp changes, so a listener still reads the old value. LoseHp
 * only subtracts; ending the fight is left to Die, which Explosion also goes through and which
 * moves State to Death once.
 */
#include "game/combat/base_role.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/render/animation.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/fight_events.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_helper.hpp"

#include <algorithm>
#include <limits>

namespace Valdrin::Role {

namespace GameConst = Utilities::GameConst;
using Utilities::GameplayAudioType;
using Utilities::RoleState;

// The first part flagged isHolderWeapon wins, and it is stored before LoadConfiguration runs, so
// an override can already use it.
void BaseRole::OnCreate() {
    for (auto& part : BodyPart)
        if (part && part->isHolderWeapon) {
            PartHolderWeapon = part;
            break;
        }
    LoadConfiguration();
}

void BaseRole::SetMaxHp(int max) { Hp = MaxHp = max; }

void BaseRole::Recovery(int hpAmount) {
    // The event carries the full amount even when the cap cuts it: at 90 of 100, healing 30
    // reports 30 but adds 10.
    OnHpChange.Invoke(hpAmount);
    Hp = std::min(MaxHp, Hp + hpAmount);
    Role::FightEvents::OnSound.Invoke(GameplayAudioType::Healing);
    Manager::Factory::Instance().CreateEfx(Utilities::EffectType::Recovery, ThisTrans().Position());
}

GameplayAudioType BaseRole::HitSound(float rate) {
    // Exact float comparison works because StrikeAndStick passes these same constants; a computed
    // rate would fall through to PlayerInjury.
    if (rate == GameConst::EXTEND_BODY_DAMAGE_RATE) return GameplayAudioType::HitBody;
    if (rate == GameConst::EXTEND_HEAD_DAMAGE_RATE) return GameplayAudioType::HitHead;
    return GameplayAudioType::PlayerInjury;
}

void BaseRole::LoseHp(int damage) {
    // Negative damage becomes 0, so it can't heal, though the event is still raised.
    damage = std::max(damage, 0);
    OnHpChange.Invoke(-damage);
    // Saturates: an already spent fighter hit again must not wrap round to full health.
    Hp = static_cast<int>(
        std::max<long long>(std::numeric_limits<int>::min(), static_cast<long long>(Hp) - damage));
}

void BaseRole::Die() {
    if (State == RoleState::Death) return;
    if (Anim) Anim->SetEnabled(false);
    State = RoleState::Death;
    if (Engine::Trace::On()) Engine::Trace::Emit("death", {{"who", Object().Name()}});
    auto& world = GetWorld();
    if (Engine::SceneObject* s = stand.Get())
        world.GetScheduler().After(0.5f, [s, &world] { world.Destroy(s); }, s);
    for (auto& part : BodyPart)
        if (part) part->SetBodyPart(Engine::BodyType::Dynamic, true, false);
    StartRoutine(DeathDelay());
    world.GetScheduler().After(Utilities::GameHelper::GetRandomFloat(0.1f, 0.3f), [this] { ReleaseWeapon(); }, this);
}

Engine::Routine BaseRole::DeathDelay() {
    co_await Engine::Wait(GameConst::TIME_AUTO_POOL);
    GetWorld().Destroy(&Object());
}

void BaseRole::ReportExplosionDeath() { FightEvents::OnOtherBlownApart.Invoke(); }

void BaseRole::Explosion(bool fullBody) {
    if (IsInvulnerable) return;
    // A fighter already dead skips the health and death steps but can still lose limbs below.
    if (State == RoleState::Normal) {
        OnHpChange.Invoke(-MaxHp);
        Hp = 0;
        ReportExplosionDeath();
        Die();
    }
    for (auto& part : BodyPart)
        if (part && (fullBody || part->TakenForce())) part->Unchain();
}

} // namespace Valdrin::Role
