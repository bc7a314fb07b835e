/*
 * Spawns helmets and shields from the weapon pool and fits them to enemies. Each kind goes through
 * the same steps: an optional chance roll, a random id, then the overload taking an id, which
 * checks it, spawns the piece under the enemy's holder, configures it and hands it to the role.
 * The templates come from the shared data, and while that is unset both counts are 0, so the
 * random and id paths stop before reading it.
 */
#include "game/combat/enemy_equipment.hpp"

#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/gear.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_helper.hpp"

#include <string>

namespace Valdrin::Manager {

namespace GameConst = Utilities::GameConst;
using Utilities::GameHelper;

namespace {
// The local pose is reset after the spawn so that the piece sits exactly on its holder, whatever
// offset, turn or scale it came with. Gives null when there is no pool manager or no holder, and
// callers then add nothing.
Engine::SceneObject* SpawnUnder(const Engine::Template& source, Engine::SceneObject* holder) {
    Engine::PoolManager* pools = Engine::PoolManager::Current();
    if (!pools || !holder) return nullptr;
    const Engine::Transform& h = holder->GetTransform();
    Engine::SceneObject* o = pools->Get(GameConst::WEAPON_POOL).Spawn(source, h.Position(), h.Rotation(), holder);
    if (!o) return nullptr;
    o->GetTransform().SetLocalPosition({});
    o->GetTransform().SetLocalRotation(0);
    o->GetTransform().SetLocalScale({1, 1});
    return o;
}
} // namespace

// The upper bound is left out: with 3 helmets the result is 0, 1 or 2. Callers check for an empty
// list first, since there is then no valid index to draw.
int EnemyEquipment::GetRandomHelmetIndex() const { return GameHelper::GetRandomInteger(0, TotalHelmet(), false); }
int EnemyEquipment::GetRandomShieldIndex() const { return GameHelper::GetRandomInteger(0, TotalShield(), false); }

void EnemyEquipment::AddHelmet(Role::EnemyRole* role, int numberOfHitCount) {
    if (TotalHelmet() == 0) return;
    AddHelmet(GetRandomHelmetIndex(), role, numberOfHitCount);
}

void EnemyEquipment::AddHelmet(int id, Role::EnemyRole* role, int numberOfHitCount) {
    // The range check must come before the cast to size_t below, which would turn a negative id
    // into a huge index. A null role ends here too, under the same message.
    if (!role || id < 0 || id >= TotalHelmet()) {
        Logger::ExtendLog::LogError("Helmet ID: " + std::to_string(id) + " is out of bound!");
        return;
    }
    Engine::SceneObject* o = SpawnUnder(data->Helmets[static_cast<size_t>(id)], role->HelmetTrans.Get());
    if (!o) return;
    if (auto* helmet = o->GetComponent<Item::Helmet>()) {
        helmet->SetOriginPosition(true);
        helmet->SetHeadPart(role->TheHeadPart.Get());
        helmet->SetConfigure(numberOfHitCount, role);
        role->SetHelmet(helmet);
    }
}

void EnemyEquipment::AddHelmetWithChance(int chance, Role::EnemyRole* role, int numberOfHitCount) {
    // A chance of 30 wins on draws 0 to 30, which is 31 times in 100; 99 or more wins each time,
    // and a negative chance does not win.
    if (chance >= GameHelper::GetRandomInteger(0, 100, false)) AddHelmet(role, numberOfHitCount);
}

void EnemyEquipment::AddShield(Role::EnemyRole* role, int numberOfHitCount) {
    if (TotalShield() == 0) return;
    AddShield(GetRandomShieldIndex(), role, numberOfHitCount);
}

void EnemyEquipment::AddShield(int id, Role::EnemyRole* role, int numberOfHitCount) {
    if (!role || id < 0 || id >= TotalShield()) {
        Logger::ExtendLog::LogError("Shield ID: " + std::to_string(id) + " is out of bound!");
        return;
    }
    Engine::SceneObject* o = SpawnUnder(data->Shields[static_cast<size_t>(id)], role->ShieldTrans.Get());
    if (!o) return;
    if (auto* shield = o->GetComponent<Item::Shield>()) {
        // Passes the shield's own resting angle, because SpawnUnder has just set the local
        // rotation to 0.
        shield->SetOriginPosition(_defaultRotation, true);
        shield->SetConfigure(numberOfHitCount, role);
        role->SetShield(shield);
    }
}

void EnemyEquipment::AddShieldWithChance(int chance, Role::EnemyRole* role, int numberOfHitCount) {
    if (chance >= GameHelper::GetRandomInteger(0, 100, false)) AddShield(role, numberOfHitCount);
}

} // namespace Valdrin::Manager
