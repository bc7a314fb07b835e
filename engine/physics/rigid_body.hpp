#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

#include <cstdint>
#include <vector>

class b2Body;

namespace Engine {

class Collider;
class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };

// How a rigid body starts. Units: metres, kilograms, seconds, degrees.
struct RigidBodyDef {
    // Dynamic: moved by forces, gravity and contacts; writes its pose to its transform.
    // Kinematic: follows its transform (game code or animation moves it) and pushes dynamic bodies.
    // Static: does not move, except when its transform is set.
    BodyType Type = BodyType::Dynamic;
    // kg. 0 takes the mass from the colliders' density and area.
    float Mass = 0;
    // Multiplies the world's gravity for this body; 0 floats.
    float GravityScale = 1;
    // 1/s. Velocity decays by 1 / (1 + step x damping) every step.
    float LinearDamping = 0;
    float AngularDamping = 0;
    // No rotation from contacts, joints or torque.
    bool FixedRotation = false;
    // For fast movers: continuous collision against other moving bodies, and triggers that are
    // swept along the step so a thin target is never skipped (see PhysicsWorld).
    bool Bullet = false;
    // false: the body takes no part in the simulation (no motion, contacts or joints) and its
    // object moves with its transform alone.
    bool Simulated = true;
    // Bodies that share a group other than 0 never touch one another, in Box2D or in the own
    // overlap tests: the parts of one rag-doll, which its joints hold together. Parts left free
    // to push at each other inside one doll fight their joints and never come to rest.
    int Group = 0;
};

// A body in the physics world. The Box2D body exists while the component is live; colliders on
// the object and its children (down to the next body) become its shapes.
//
// Pose: a dynamic body writes its world pose to its object's transform after every step (the
// object may have a parent; it stays where physics put it). Setting the transform of a dynamic
// body by hand, or moving its parent, teleports the body there at the next step, keeping its
// velocity. Kinematic bodies follow their transform with the velocity that brings them to it by
// the end of each step, so contacts along the way are found; a jump too long for one step is
// made as a teleport.
//
// Everything here may be called from any callback, contact callbacks included: the physics
// world is never stepping while game code runs.
class RigidBody : public Component {
public:
    explicit RigidBody(RigidBodyDef def = {});
    ~RigidBody() override;

    const RigidBodyDef& Definition() const { return _def; }

    BodyType Type() const { return _def.Type; }
    // Joints and velocity survive the switch; a body switched to dynamic starts from its
    // transform's pose with the velocity it had.
    void SetType(BodyType type);
    bool Simulated() const { return _def.Simulated; }
    // Switched back on, the body starts from its transform's pose (it may have been carried by
    // a parent meanwhile).
    void SetSimulated(bool simulated);

    // m/s.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // deg/s, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Faces the body `worldDegrees` at the end of the next physics step by setting its angular
    // velocity for that step. Unlike setting the rotation, the body is not re-placed in Box2D's
    // broadphase. A body not yet simulated, or asked to turn further than a step can carry, is
    // turned at once through its transform.
    void TurnTo(float worldDegrees);

    // The default force mode: the force acts for one fixed step, applied at once, so the velocity
    // changes by force x 0.02 / mass right away. Newtons. Only dynamic bodies respond.
    void AddForce(Vec2 force);
    // Likewise for rotation: angular velocity changes by torque x 0.02 / inertia (rad/s). N m.
    void AddTorque(float torque);

    // kg: the override, or what the colliders' density gives (also for non-dynamic bodies; a
    // dynamic body with no density weighs 1 kg).
    float Mass() const;
    // 0 goes back to the colliders' density.
    void SetMass(float kg);
    // kg m^2 about the centre of mass; 0 while the body does not exist.
    float Inertia() const;
    float GravityScale() const { return _def.GravityScale; }
    void SetGravityScale(float scale);
    void SetDamping(float linear, float angular);
    void SetFixedRotation(bool fixed);
    void SetBullet(bool bullet);

    // True while the Box2D body exists (the component is live in a physics world).
    bool IsInWorld() const { return _body != nullptr; }
    // False once Box2D let the body sleep: it and all it touches stayed still for half a second.
    // A force, a contact with a moving body or a teleport wakes it.
    bool IsAwake() const;

    // Pose to draw at `alpha` (0..1, the clock's FixedAlpha) between the last two physics steps.
    // Dynamic simulated bodies interpolate; everything else, and a body whose transform was set
    // since the last step, draws at its transform.
    Vec2 DrawPosition(float alpha) const;
    float DrawRotation(float alpha) const;
    // The drawn pose of any object: an object carried by a dynamic body (the body's own object,
    // a child, a spear stuck in a limb) is drawn rigidly with the body's interpolated pose.
    // Returns false, leaving the outputs alone, when no dynamic body carries it.
    static bool InterpolatedPose(const SceneObject& object, float alpha, Vec2& position, float& rotation);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class HingeJoint;

    bool Interpolates() const;
    void ApplyMass();
    // The transform's world pose now, as the physics layer placed or read it.
    void RecordPose(Vec2 position, float rotation, bool snap);
    // Whether the transform still reports the recorded pose, known without composing it: nothing
    // at or above it changed since (a NaN pose never equals itself, so it never holds).
    bool RecordedPoseHolds() const;

    RigidBodyDef _def;
    PhysicsWorld* _physics = nullptr;
    b2Body* _body = nullptr;
    std::vector<Collider*> _colliders;
    // Transform's world pose when the physics layer last placed or read it: a difference means
    // someone else moved the object.
    Vec2 _syncedPosition;
    float _syncedRotation = 0;
    uint64_t _syncedChanges = 0; // Transform::Changes() then
    Vec2 _previousPosition;
    float _previousRotation = 0;
    Vec2 _currentPosition;
    float _currentRotation = 0;
    // Box2D pose (centre of mass, radians) at the start of the running step, for swept triggers.
    Vec2 _stepStartCenter;
    float _stepStartAngle = 0;
    int _depth = 0;
    // Set while the body does not exist; applied when it is made.
    Vec2 _pendingVelocity;
    float _pendingAngularVelocity = 0;
};

} // namespace Engine
