#pragma once

#include "game/enemies/thrower_controller.hpp"
#include "game/enemies/thrower_role.hpp"

#include <memory>

namespace Valdrin::Data::Scriptable {
struct ProjectileEquipmentData;
}

namespace Valdrin::Role {

class CasterRole;

// The caster's spears: the list it may choose from, the copy shown in its hand, and the throw.
class CasterEquipment : public Engine::Component {
public:
    std::shared_ptr<const Data::Scriptable::ProjectileEquipmentData> _projectileData;

    Engine::SceneObject* WeaponTemp() const { return _weaponTemp.Get(); }
    int ProjectileCount() const;
    bool HasProjectile(int id) const { return id >= 0 && id < ProjectileCount(); }
    // A uniform index into the list; -1 when the list is empty.
    int RandomProjectile() const;
    // Shows entry `id` in the hand; an id outside the list is logged and changes nothing.
    void ChangeWeapon(int id);
    // Throws a copy of entry `id` from the held weapon; nothing for an id outside the list.
    Engine::SceneObject* CreateWeapon(int id, float force);

protected:
    void OnCreate() override;

private:
    Engine::Ref<CasterRole> _role;
    Engine::Ref<Engine::SceneObject> _weaponTemp;
};

// Throws spears taken from its projectile list, the same weapons the player throws, and keeps
// the kind it picked at its first frame for its whole life.
class CasterRole : public ThrowerRole {
public:
    float _timeShowWeapon = Data::Fight().Enemies.CasterHandEmpty; // s the hand stays empty after a throw
    Engine::Ref<CasterEquipment> _equipment;

    int WeaponId() const { return _idWeapon; }
    void Attack(float force) override;
    void DelayHideWeapon();
    void ShowWeapon();

protected:
    void OnFirstFrame() override;

private:
    int _idWeapon = -1;
    Engine::CallHandle _showCall;
};

} // namespace Valdrin::Role

namespace Valdrin::Control {

class CasterController : public ThrowerController {
public:
    // Launch force per m/s of solved horizontal speed.
    float PowerPerSpeed = 55;

    // 0, infinite or not a number throw at 200; a spoiled throw leaves 1.2 to 1.75 times harder.
    float PowerFor(float speed, bool aimed) const override;
};

} // namespace Valdrin::Control
