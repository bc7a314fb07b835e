#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/combat/equipment_data.hpp"

#include <memory>

namespace Valdrin::Item {
class Helmet;
class Shield;
} // namespace Valdrin::Item

namespace Valdrin::Role {

class PlayerRole;

// Builds the held weapon, the helmet and the shield from the saved choices, and spawns the
// flying weapon of a throw.
class PlayerEquipment : public Engine::Component {
public:
    // What a new player holds, and what a saved weapon this build has no template for becomes.
    static constexpr int STARTING_WEAPON_ID = 0;

    std::shared_ptr<const Data::Scriptable::StuffPrefabData> _stuffData;
    std::shared_ptr<const Data::Scriptable::ProjectileEquipmentData> _projectileData;
    Engine::Ref<PlayerRole> _player;
    Engine::Ref<Engine::SceneObject> WeaponTrans;
    Engine::Ref<Engine::SceneObject> HelmetTrans;
    Engine::Ref<Engine::SceneObject> SheildTrans;
    // How many of the equipped weapon's thrown instances the weapon pool holds ready from the
    // moment it is taken up, so the first throws of a fight make nothing. Each weapon taken up
    // is topped up to this once, so a run of switches keeps at most this many per weapon.
    // None for the home screen's figure, which never throws.
    int ThrownPrewarm = 0;

    void ChangeWeapon(int id);
    Engine::SceneObject* CreateWeapon(float force);
    // Lets go of the held weapon (the fighter died): it falls from the hand as a weapon of the
    // pool, with `velocity`, and goes back to the pool like any thrown one.
    void DropWeapon(Engine::Vec2 velocity);
    void ChangeHelmet(int id);
    void ChangeShield(int id);
    void RemoveHelmet();
    void RemoveShield();
    void DisableHelmet();
    void DisableShield();
    bool ShieldAvailable() const;
    void ResetIndex() { _currentHelmetIndex = _currentShieldIndex = -1; }
    int CurrentWeaponIndex() const { return _currentWeaponIndex; }
    Engine::SceneObject* WeaponTemp() const { return _weaponTemp.Get(); }
    Item::Helmet* WornHelmet() const;
    Item::Shield* WornShield() const;

private:
    Engine::Ref<Engine::SceneObject> _weaponTemp;
    Engine::Ref<Item::Helmet> _helmet;
    Engine::Ref<Item::Shield> _shield;
    int _currentWeaponIndex = -1;
    int _currentHelmetIndex = -1;
    int _currentShieldIndex = -1;
};

// Starts the level director when the fight scene begins, and makes a fresh player after a
// revive or a restart.
class Spawner : public Engine::Component {
public:
    Engine::Template _playerPrefab;
    Engine::Ref<Engine::SceneObject> _spawnerTransform;
    // Off in an arena without enemy waves.
    bool StartsLevel = true;

    Engine::SceneObject* SpawnPlayer();

protected:
    void OnFirstFrame() override;
};

} // namespace Valdrin::Role
