/*
 * Hands one rag-doll part over between animation and physics, and passes outside forces to its
 * body. OnCreate looks up the components and the other methods skip whichever is missing; a torso
 * never looks for a hinge, so the joint steps pass it by.
 */
#include "game/combat/character_part.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/hinge_joint.hpp"

namespace Valdrin::Role {

void CharacterPart::OnCreate() {
    _rigidBody = GetComponent<Engine::RigidBody>();
    _collider = GetComponent<Engine::Collider>();
    if (!_isMainBody) _joint = GetComponent<Engine::HingeJoint>();
    GetTransform().ReserveChildren(MOST_STUCK);
}

void CharacterPart::SetBodyPart(Engine::BodyType type, bool activeJoint, bool activeCollider) {
    if (_rigidBody) _rigidBody->SetType(type);
    if (!activeCollider && _collider) _collider->SetTrigger(false);
    if (!_isMainBody && _joint) _joint->SetJointEnabled(activeJoint);
}

void CharacterPart::EnableCollider(bool enable) {
    if (_collider) _collider->SetEnabled(enable);
}

Engine::Vec2 CharacterPart::GetBodyVelocity() const { return _rigidBody ? _rigidBody->Velocity() : Engine::Vec2{}; }

void CharacterPart::Unchain() {
    if (_collider) _collider->SetTrigger(false);
    if (!_isMainBody && _joint) _joint->SetJointEnabled(false);
}

// The flag is set even when there is no body to push. The torque is the length of `direction`, so
// {3, 4} gives 5 and the spin never turns negative.
void CharacterPart::TakeForce(Engine::SceneObject*, Engine::Vec2 direction, Engine::Vec2 force) {
    _takenForce = true;
    if (!_rigidBody) return;
    _rigidBody->AddForce(force);
    _rigidBody->AddTorque(direction.Length());
}

} // namespace Valdrin::Role
