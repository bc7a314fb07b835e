#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

class b2RevoluteJoint;

namespace Engine {

class PhysicsWorld;
class RigidBody;

// How a hinge starts. Units: metres, degrees.
struct HingeJointDef {
    // The body this one hangs from (the parent part of a rag-doll).
    Ref<RigidBody> ConnectedBody;
    // m, the pivot in this object's local space.
    Vec2 Anchor;
    bool UseLimits = false;
    // deg, this body's angle relative to the connected body, counted from the angle between the
    // two when they were first connected.
    float LowerAngle = 0;
    float UpperAngle = 0;
    // Whether the two jointed bodies collide with each other.
    bool EnableCollision = false;
};

// A revolute joint between the RigidBody on this object and ConnectedBody. It exists while the
// component is live, the joint is enabled and both bodies are in the world; it comes back by
// itself when a body it lost is made again. The pivot on the connected body (ConnectedAnchor)
// and the reference angle are computed once, at the first connection, and kept: a joint
// re-enabled after its bodies drifted apart pulls them back to the same pivot. Body type
// switches (kinematic <-> dynamic) keep the joint.
class HingeJoint : public Component {
public:
    explicit HingeJoint(HingeJointDef def = {});
    ~HingeJoint() override;

    const HingeJointDef& Definition() const { return _def; }

    const Ref<RigidBody>& ConnectedBody() const { return _def.ConnectedBody; }
    // Changing the bodies' pivot forgets the stored anchors; they are computed again from the
    // current poses.
    void SetConnectedBody(RigidBody* body);
    Vec2 Anchor() const { return _def.Anchor; }
    void SetAnchor(Vec2 localAnchor);
    // The pivot in the connected body's object space (unscaled), as stored; meaningful once
    // HasAnchors().
    Vec2 ConnectedAnchor() const { return _connectedAnchor; }
    bool HasAnchors() const { return _anchorsComputed; }

    bool UseLimits() const { return _def.UseLimits; }
    void SetUseLimits(bool use);
    float LowerAngle() const { return _def.LowerAngle; }
    float UpperAngle() const { return _def.UpperAngle; }
    void SetLimits(float lowerDegrees, float upperDegrees);

    bool JointEnabled() const { return _jointEnabled; }
    // Box2D has no switch for a joint: off destroys it, on makes it again with the stored
    // anchors and limits.
    void SetJointEnabled(bool enabled);
    // True while the Box2D joint exists.
    bool IsConnected() const { return _joint != nullptr; }
    // deg, relative to the reference angle; 0 while not connected.
    float JointAngle() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;

    void Rebuild();

    HingeJointDef _def;
    bool _jointEnabled = true;
    PhysicsWorld* _physics = nullptr;
    b2RevoluteJoint* _joint = nullptr;
    RigidBody* _ownBody = nullptr;
    RigidBody* _otherBody = nullptr;
    bool _anchorsComputed = false;
    Vec2 _localAnchor;         // on this body, Box2D body frame
    Vec2 _connectedAnchor;     // on the connected body, Box2D body frame
    float _referenceAngle = 0; // rad
};

} // namespace Engine
