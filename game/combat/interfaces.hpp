#pragma once

#include "engine/core/math.hpp"

#include <functional>

namespace Engine {
class SceneObject;
}

namespace Valdrin::Weapon {
class BaseWeapon;
}
namespace Valdrin::Role {
class BaseRole;
}

// What a striking weapon looks up on the collider it meets.
namespace Valdrin::Interface {

class ICanTakeDamage {
public:
    virtual ~ICanTakeDamage() = default;
    // `weapon` may be absent (a blade passes none).
    virtual void TakeDamage(Weapon::BaseWeapon* weapon, int baseDamage, float rate) = 0;
};

class ICanTakeForce {
public:
    virtual ~ICanTakeForce() = default;
    virtual void TakeForce(Engine::SceneObject* taker, Engine::Vec2 direction, Engine::Vec2 force) = 0;
};

class ICanGetStunned {
public:
    virtual ~ICanGetStunned() = default;
    virtual void GetStunned() = 0;
    virtual void ReleaseStunned() = 0;
};

using Intrinsic = std::function<void(Role::BaseRole&)>;

class ICanTakeIntrinsic {
public:
    virtual ~ICanTakeIntrinsic() = default;
    virtual void TakeIntrinsic(const Intrinsic& intrinsic) = 0;
};

} // namespace Valdrin::Interface
