#pragma once

#include "game/intrinsics/intrinsic_weapon.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/fight_tunables.hpp"

namespace Valdrin::Weapon {

// Glances off each fighter it hurts and flies on, turned by up to _maxAngle, with a third of its
// last push. A bubble, another weapon or a shield disarms it; its fade after the first body hit
// ends it.
class BounceWeapon : public IntrinsicWeaponOf<BounceWeaponSheet> {
public:
    BounceWeapon() : IntrinsicWeaponOf(Utilities::WeaponIntrinsicType::Bounce, false) {}
    float _maxAngle = Data::Fight().Weapons.BounceAngle; // degrees

    float BaseForce() const { return _baseForce; }
    void SetForce(float force) override;
    void TakingIntrinsic(Role::BaseRole& takenRole) override;

protected:
    void OnEnabled() override;
    void HandleTrigger(const Engine::Contact& contact) override;

private:
    void Stick(Engine::SceneObject& other, Engine::Vec2 impact);

    float _directionVector = 0; // rotation about the depth axis at the bounce, degrees
    float _randAngle = 0;
    float _baseForce = 0;
    // The fighter struck last: the rest of its body is not struck again before the weapon has
    // bounced off someone else, so one pass through a body is one blow and one bounce.
    Engine::Ref<Role::BaseRole> _struck;
};

} // namespace Valdrin::Weapon
