#include "game/enemies/arrow.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/interfaces.hpp"
#include "game/foundation/game_names.hpp"

#include <algorithm>
#include <cmath>

namespace Valdrin::Weapon {

namespace GameConst = Utilities::GameConst;

namespace {
float UnsignedAngle(Engine::Vec2 a, Engine::Vec2 b) {
    float la = a.Length(), lb = b.Length();
    if (la < 1e-6f || lb < 1e-6f) return 0;
    float c = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * Engine::RAD_TO_DEG;
}

// UnsignedAngle(v, straight down) > 90, sparing the arc cosine where v is plainly above or below
// level: only within a hair of level can rounding decide, and there the same sum is made.
bool AboveLevel(Engine::Vec2 v) {
    const float length = v.Length();
    if (length >= 1e-6f) {
        const float down = -v.y / length; // the cosine of the angle to straight down
        if (down <= -1e-4f) return true;
        if (down >= 1e-4f) return false;
    }
    return UnsignedAngle(v, {0, -1}) > 90;
}
} // namespace

void ArrowWeapon::OnFixedStep() {
    if (_hit || !Body) return;
    Engine::Vec2 v = Body->Velocity();
    float a = UnsignedAngle(v, {-1, 0});
    if (AboveLevel(v)) a = -a;
    _tempNum = a;
    const Engine::Transform* parent = GetTransform().Parent();
    Body->TurnTo(parent ? parent->Rotation() + a : a);
}

void ArrowWeapon::OnTriggerEnter(const Engine::Contact& contact) {
    if (_hit || !contact.Other) return;
    Engine::SceneObject& other = contact.Other->Object();
    if (other.CompareTag(GameConst::FLICKER_TAG)) return;
    // An arrow with no shooter left ignores whatever belongs to no fighter, like its own shooter.
    if (other.GetComponentInParent<Role::BaseRole>() == owner.Get()) return;

    Engine::Vec2 v;
    if (!StrikeAndStick(other, v)) return;
    if (auto* forceTaker = other.GetComponent<Interface::ICanTakeForce>()) forceTaker->TakeForce(&Object(), v, v);
}

} // namespace Valdrin::Weapon
