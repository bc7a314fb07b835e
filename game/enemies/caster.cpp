/*
 * Gives an enemy a weapon to hold and throws pooled copies of it. The role settles on one list
 * index at its first frame and has the equipment show that entry in the hand; each attack then
 * spawns a separate projectile there, hides the held copy and schedules its return. The index must
 * be chosen before the first attack, since until then it is -1 and nothing is spawned. The
 * controller's part is to turn a solved speed into the launch force.
 */
#include "game/enemies/caster.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/equipment_data.hpp"
#include "game/combat/fight_events.hpp"
#include "game/enemies/cast_trace.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_helper.hpp"

#include <cmath>
#include <string>

namespace Valdrin::Role {

namespace GameConst = Utilities::GameConst;

void CasterEquipment::OnCreate() {
    _role = GetComponent<CasterRole>();
}

int CasterEquipment::ProjectileCount() const {
    return _projectileData ? static_cast<int>(_projectileData->Projectiles.size()) : 0;
}

// The upper bound is left out of the draw: with three entries it gives 0, 1 or 2, so the result is
// a valid index.
int CasterEquipment::RandomProjectile() const {
    const int count = ProjectileCount();
    return count > 0 ? Utilities::GameHelper::GetRandomInteger(0, count, false) : -1;
}

void CasterEquipment::ChangeWeapon(int id) {
    CasterRole* role = _role.Get();
    if (!HasProjectile(id)) {
        Logger::ExtendLog::Log("Weapon ID: " + std::to_string(id) + " is out of bound!");
        return;
    }
    if (!role || !role->WeaponTrans) return;
    auto& world = GetWorld();
    // The old copy goes first, so the hand does not end up holding two.
    if (_weaponTemp) world.Destroy(_weaponTemp.Get());
    const auto& entry = _projectileData->Projectiles[static_cast<size_t>(id)];
    Engine::SceneObject* held = world.Instantiate(entry.PrefabTemp, {}, 0, role->WeaponTrans.Get());
    held->GetTransform().SetLocalPosition(entry.Position.XY());
    held->GetTransform().SetLocalRotation(entry.AngleZRoation);
    _weaponTemp = held;
}

Engine::SceneObject* CasterEquipment::CreateWeapon(int id, float force) {
    CasterRole* role = _role.Get();
    if (!role || !role->WeaponTrans || !HasProjectile(id)) return nullptr;
    Engine::PoolManager* pools = Engine::PoolManager::Current();
    if (!pools) return nullptr;
    const auto& entry = _projectileData->Projectiles[static_cast<size_t>(id)];
    // The thrown copy leaves turned as the held copy is shown: the held weapon's frame points
    // along the throw at rotation 0, the spear's own art along the entry's turn.
    const Engine::Transform& t = role->WeaponTrans->GetTransform();
    Engine::SceneObject* o = pools->Get(GameConst::WEAPON_POOL)
                                 .Spawn(entry.Prefab, t.Position(), t.Rotation() + entry.AngleZRoation);
    if (!o) return nullptr;
    if (auto* weapon = o->GetComponent<Weapon::BaseWeapon>()) {
        weapon->SetOwner(role);
        weapon->SetForce(force);
    }
    return o;
}

void CasterRole::OnFirstFrame() {
    EnemyRole::OnFirstFrame();
    CasterEquipment* equipment = _equipment.Get();
    if (!equipment) return;
    // A specific id counts only when it is inside the list; otherwise the pick is random, and an
    // empty list gives -1, which ChangeWeapon logs and refuses.
    _idWeapon =
        _useSpecificWeapon && equipment->HasProjectile(_weaponId) ? _weaponId : equipment->RandomProjectile();
    equipment->ChangeWeapon(_idWeapon);
}

// The sound and FireCount come before the spawn, so they also happen when CreateWeapon returns
// null.
void CasterRole::Attack(float force) {
    if (!IsAlive()) return;
    Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::SpearCreated);
    ++FireCount;
    if (CasterEquipment* equipment = _equipment.Get())
        if (Engine::SceneObject* spear = equipment->CreateWeapon(_idWeapon, force)) TraceCast(*this, *spear);
    DelayHideWeapon();
    auto& scheduler = GetWorld().GetScheduler();
    // A second throw within the empty-hand time drops the earlier call, so the wait is counted
    // from the latest throw.
    scheduler.Cancel(_showCall);
    _showCall = scheduler.After(
        _timeShowWeapon, [this] { ShowWeapon(); }, this);
}

void CasterRole::DelayHideWeapon() {
    if (!IsAlive() || !_equipment) return;
    if (Engine::SceneObject* held = _equipment->WeaponTemp()) held->SetActive(false);
}

void CasterRole::ShowWeapon() {
    if (!IsAlive() || !_equipment) return;
    if (Engine::SceneObject* held = _equipment->WeaponTemp()) held->SetActive(true);
}

} // namespace Valdrin::Role

namespace Valdrin::Control {

// The sign of the speed is dropped. At the default 55 per m/s a speed of -4 gives 220 when aimed,
// and 264 to 385 when not.
float CasterController::PowerFor(float speed, bool aimed) const {
    float power = !std::isfinite(speed) || speed == 0 ? DEGENERATE_POWER : PowerPerSpeed * std::fabs(speed);
    if (!aimed) power *= Utilities::GameHelper::GetRandomFloat(1.2f, 1.75f);
    return power;
}

} // namespace Valdrin::Control
