/*
 * Keeps a hinge's settings and leaves the making of its Box2D joint to the PhysicsWorld. Limits go
 * straight to a joint that exists, while a new body, a new anchor or the on/off switch goes
 * through Rebuild.
 */
#include "engine/physics/hinge_joint.hpp"

#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

#include <box2d/box2d.h>

namespace Engine {

HingeJoint::HingeJoint(HingeJointDef def) : _def(std::move(def)) {}

HingeJoint::~HingeJoint() {
    if (_physics) _physics->RemoveJoint(*this);
}

void HingeJoint::OnEnabled() {
    if (PhysicsWorld* physics = PhysicsWorld::For(GetWorld())) physics->AddJoint(*this);
}

void HingeJoint::OnDisabled() {
    if (_physics) _physics->RemoveJoint(*this);
}

void HingeJoint::SetConnectedBody(RigidBody* body) {
    _def.ConnectedBody = body;
    _anchorsComputed = false;
    Rebuild();
}

void HingeJoint::SetAnchor(Vec2 localAnchor) {
    _def.Anchor = localAnchor;
    _anchorsComputed = false;
    Rebuild();
}

void HingeJoint::SetUseLimits(bool use) {
    _def.UseLimits = use;
    if (_joint) _joint->EnableLimit(use);
}

void HingeJoint::SetLimits(float lowerDegrees, float upperDegrees) {
    // Box2D needs lower <= upper: 30 and 10 become 30 and 30.
    if (upperDegrees < lowerDegrees) upperDegrees = lowerDegrees;
    _def.LowerAngle = lowerDegrees;
    _def.UpperAngle = upperDegrees;
    if (_joint) _joint->SetLimits(lowerDegrees * DEG_TO_RAD, upperDegrees * DEG_TO_RAD);
}

void HingeJoint::SetJointEnabled(bool enabled) {
    if (enabled == _jointEnabled) return;
    _jointEnabled = enabled;
    Rebuild();
}

float HingeJoint::JointAngle() const {
    return _joint ? _joint->GetJointAngle() * RAD_TO_DEG : 0.0f;
}

void HingeJoint::Rebuild() {
    if (!_physics) return;
    // Disconnect comes first, since TryConnect returns at once while a joint exists. With the
    // joint switched off TryConnect makes none, so only the removal remains.
    _physics->Disconnect(*this);
    _physics->TryConnect(*this);
}

} // namespace Engine
