/*
 * Sets a spear's damage, keeps it pointing along its flight and passes its strike on to what it
 * hits; a second component spins weapons that turn in the air. Both stop once the weapon has hit
 * something.
 */
#include "game/combat/spear_weapon.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/base_role.hpp"
#include "game/foundation/game_names.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/weapon_data_handler.hpp"

#include <cmath>

namespace Valdrin::Weapon {

namespace GameConst = Utilities::GameConst;

void SpearWeapon::OnFirstFrame() {
    // The shard's damage is tested first, or a shard would take the full value of its owner's
    // table.
    if (splitDamage > 0) {
        damage = splitDamage;
    } else if (OwnerIsPlayer()) {
        damage = DefaultWeaponSheet::Get(Manager::WeaponDataHandler::Instance().GetWeaponLevel(0)).baseDamage;
    } else {
        damage = EnemyWeaponConfigSheet::Get(3).damage;
    }
}

void SpearWeapon::OnFixedStep() {
    if (_hit || !Body) return;
    Engine::Vec2 v = Body->Velocity();
    // A body almost at rest has no direction, and turning it would snap it to angle 0. A velocity
    // of (1, 1) gives 45 degrees.
    if (v.LengthSquared() > 1e-8f) Body->TurnTo(std::atan2(v.y, v.x) * Engine::RAD_TO_DEG);
}

void SpearWeapon::HandleTrigger(const Engine::Contact& contact) {
    if (_hit || !contact.Other) return;
    Engine::SceneObject& other = contact.Other->Object();
    if (other.CompareTag(GameConst::FLICKER_TAG)) return;
    Role::BaseRole* struckRole = other.GetComponentInParent<Role::BaseRole>();
    // The thrower's own body is passed through without using up the hit.
    if (struckRole && owner.Get() == struckRole) return;

    Engine::Vec2 v;
    // The call fills v, which the force below is built from; a refused strike ends here.
    if (!StrikeAndStick(other, v)) return;
    // The wearer is found before the force: a helmet or shield the force breaks off leaves it.
    auto* intrinsicTaker = other.GetComponentInParent<Interface::ICanTakeIntrinsic>();
    if (auto* forceTaker = other.GetComponent<Interface::ICanTakeForce>())
        forceTaker->TakeForce(&Object(), v, v * 50.0f);
    if (intrinsicTaker) intrinsicTaker->TakeIntrinsic([this](Role::BaseRole& r) { TakingIntrinsic(r); });
}

void WeaponRotate::OnCreate() { _weapon = GetComponent<BaseWeapon>(); }

void WeaponRotate::OnFrame() {
    if (_weapon && _weapon->Hit()) return;
    float step = _speed * GetWorld().GetClock().DeltaTime();
    // Clockwise turns count downwards. At 1800 degrees a second, a frame of 0.02 seconds turns the
    // weapon by 36 degrees. The wrap below keeps the angle from growing during a long flight.
    _z += isClockwise ? -step : step;
    if (_z > 360) _z -= 360;
    if (_z < -360) _z += 360;
    GetTransform().SetLocalRotation(_z);
}

} // namespace Valdrin::Weapon
