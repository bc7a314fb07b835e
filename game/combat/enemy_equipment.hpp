#pragma once

#include "game/combat/equipment_data.hpp"
#include "game/foundation/singleton.hpp"

#include <memory>

namespace Valdrin::Role {
class EnemyRole;
}

namespace Valdrin::Manager {

// Puts random helmets and shields on enemies, from the same templates the player wears. The
// scene (or a test) sets `data`; without it nothing is added.
class EnemyEquipment : public Utilities::PersistentSingleton<EnemyEquipment> {
public:
    std::shared_ptr<const Data::Scriptable::StuffPrefabData> data;
    // Local rotation of an enemy's shield, degrees.
    float _defaultRotation = -150;

    int GetRandomHelmetIndex() const;
    int GetRandomShieldIndex() const;
    void AddHelmet(Role::EnemyRole* role, int numberOfHitCount);
    void AddHelmet(int id, Role::EnemyRole* role, int numberOfHitCount);
    // Succeeds when chance >= r for r drawn from 0 to 99: a chance of 0 still wins 1 time in 100.
    void AddHelmetWithChance(int chance, Role::EnemyRole* role, int numberOfHitCount);
    void AddShield(Role::EnemyRole* role, int numberOfHitCount);
    void AddShield(int id, Role::EnemyRole* role, int numberOfHitCount);
    void AddShieldWithChance(int chance, Role::EnemyRole* role, int numberOfHitCount);

private:
    // The template arrays may be set after creation, so the counts are read when used.
    int TotalHelmet() const { return data ? static_cast<int>(data->Helmets.size()) : 0; }
    int TotalShield() const { return data ? static_cast<int>(data->Shields.size()) : 0; }
};

} // namespace Valdrin::Manager
