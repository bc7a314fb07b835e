#pragma once

#include "engine/core/component.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/interfaces.hpp"

namespace Engine {
class Collider;
class HingeJoint;
} // namespace Engine

namespace Valdrin::Role {

// One part of a rag-doll: its own body, collider and (except the torso) a hinge to its parent
// part. Alive, parts are kinematic triggers moved by the animation; dead, they are dynamic and
// solid, still jointed.
class CharacterPart final : public Engine::Component, public Interface::ICanTakeForce {
public:
    // Weapons a part holds stuck in it before its child list has to grow.
    static constexpr std::size_t MOST_STUCK = 16;

    bool _isMainBody = false;
    bool isHolderWeapon = false;

    bool TakenForce() const { return _takenForce; }
    // activeCollider false makes the collider solid; true leaves it as it is.
    void SetBodyPart(Engine::BodyType type, bool activeJoint, bool activeCollider);
    void EnableCollider(bool enable);
    Engine::RigidBody* GetRigidBody() const { return _rigidBody.Get(); }
    Engine::Vec2 GetBodyVelocity() const;
    Engine::Collider* GetCollider() const { return _collider.Get(); }
    // Collider solid and, except on the torso, the joint off: the part falls free.
    void Unchain();
    void TakeForce(Engine::SceneObject* taker, Engine::Vec2 direction, Engine::Vec2 force) override;
    void SetTakeForce() { _takenForce = true; }

protected:
    void OnCreate() override;

private:
    Engine::Ref<Engine::RigidBody> _rigidBody;
    Engine::Ref<Engine::HingeJoint> _joint;
    Engine::Ref<Engine::Collider> _collider;
    bool _takenForce = false;
};

} // namespace Valdrin::Role
