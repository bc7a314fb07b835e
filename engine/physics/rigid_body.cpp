#include "engine/physics/rigid_body.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/box2d_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/timing/clock.hpp"

#include <box2d/box2d.h>

#include <cmath>

namespace Engine {

RigidBody::RigidBody(RigidBodyDef def) : _def(def) {
    // Room for the usual one shape, so a body made ahead of its use (a pool's prewarmed weapon)
    // binds it without allocating when it first comes into play.
    _colliders.reserve(1);
}

RigidBody::~RigidBody() {
    // A component freed without its disable callback (a world torn down mid-build) must not
    // leave a Box2D body pointing at it.
    if (_physics) _physics->RemoveBody(*this);
}

void RigidBody::OnEnabled() {
    if (PhysicsWorld* physics = PhysicsWorld::For(GetWorld())) physics->AddBody(*this);
}

void RigidBody::OnDisabled() {
    if (_physics) _physics->RemoveBody(*this);
}

void RigidBody::SetType(BodyType type) {
    if (type == _def.Type) return;
    _def.Type = type;
    if (!_body) return;
    if (type == BodyType::Dynamic) {
        // Start from where the object is now: a kinematic body lags its transform by up to a step.
        Transform& t = GetTransform();
        Vec2 p = t.Position();
        float r = t.Rotation();
        _body->SetTransform(Box2D::ToB2(p), r * DEG_TO_RAD);
        RecordPose(p, r, true);
    }
    // Box2D keeps joints and velocity across the switch and ends the body's contacts. Placing
    // the body makes Box2D look for its pairs at the start of the next step, so a pair that still
    // touches begins again in that same step and the contact tracker nets the two out.
    _body->SetType(Box2D::ToB2(type));
    _body->SetTransform(_body->GetPosition(), _body->GetAngle());
    ApplyMass();
    _body->SetAwake(true);
}

void RigidBody::SetSimulated(bool simulated) {
    if (simulated == _def.Simulated) return;
    _def.Simulated = simulated;
    if (!_body) return;
    if (simulated) {
        Transform& t = GetTransform();
        Vec2 p = t.Position();
        float r = t.Rotation();
        _body->SetTransform(Box2D::ToB2(p), r * DEG_TO_RAD);
        RecordPose(p, r, true);
    }
    _body->SetEnabled(simulated);
}

bool RigidBody::IsAwake() const { return _body && _body->IsAwake(); }

Vec2 RigidBody::Velocity() const {
    if (!_body) return _pendingVelocity;
    return Box2D::FromB2(_body->GetLinearVelocity());
}

void RigidBody::SetVelocity(Vec2 velocity) {
    if (!_body) {
        _pendingVelocity = velocity;
        return;
    }
    _body->SetLinearVelocity(Box2D::ToB2(velocity));
}

float RigidBody::AngularVelocity() const {
    if (!_body) return _pendingAngularVelocity;
    return _body->GetAngularVelocity() * RAD_TO_DEG;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
    if (!_body) {
        _pendingAngularVelocity = degreesPerSecond;
        return;
    }
    _body->SetAngularVelocity(degreesPerSecond * DEG_TO_RAD);
}

void RigidBody::TurnTo(float worldDegrees) {
    // A quarter turn per step is Box2D's own limit on rotation; half of it leaves room.
    constexpr float MAX_STEP_TURN = 45;
    const bool simulated = _body && _def.Type == BodyType::Dynamic && _def.Simulated;
    const float turn =
        simulated ? std::remainder(worldDegrees - GetTransform().Rotation(), 360.0f) : MAX_STEP_TURN + 1;
    if (std::abs(turn) > MAX_STEP_TURN) {
        GetTransform().SetRotation(worldDegrees);
        if (_body) _body->SetAngularVelocity(0);
        return;
    }
    // Box2D damps the angular velocity before it moves the body by it.
    const float h = Clock::FIXED_STEP;
    _body->SetAngularVelocity(turn * DEG_TO_RAD / h * (1 + h * _def.AngularDamping));
}

void RigidBody::AddForce(Vec2 force) {
    if (!_body || _def.Type != BodyType::Dynamic) return;
    // An impulse of force x step is exactly what the force does over one step, without waiting
    // for the step: Velocity() shows the change at once.
    _body->ApplyLinearImpulseToCenter(Box2D::ToB2(force * Clock::FIXED_STEP), true);
}

void RigidBody::AddTorque(float torque) {
    if (!_body || _def.Type != BodyType::Dynamic) return;
    _body->ApplyAngularImpulse(torque * Clock::FIXED_STEP, true);
}

float RigidBody::Mass() const {
    if (_def.Mass > 0) return _def.Mass;
    // What the solver uses (Box2D gives a dynamic body without density 1 kg).
    if (_body && _body->GetType() == b2_dynamicBody) return _body->GetMass();
    float mass = 0;
    for (const Collider* c : _colliders) {
        for (int i = 0; i < c->_fixtureCount; ++i) {
            b2MassData md;
            const b2Fixture* f = c->_fixtures[i];
            f->GetShape()->ComputeMass(&md, f->GetDensity());
            mass += md.mass;
        }
    }
    return mass;
}

void RigidBody::SetMass(float kg) {
    _def.Mass = kg < 0 ? 0 : kg;
    ApplyMass();
}

float RigidBody::Inertia() const {
    if (!_body) return 0;
    b2MassData md;
    _body->GetMassData(&md);
    // Box2D reports inertia about the body origin.
    return md.I - md.mass * b2Dot(md.center, md.center);
}

void RigidBody::SetGravityScale(float scale) {
    _def.GravityScale = scale;
    if (_body) {
        _body->SetGravityScale(scale);
        _body->SetAwake(true);
    }
}

void RigidBody::SetDamping(float linear, float angular) {
    _def.LinearDamping = linear;
    _def.AngularDamping = angular;
    if (_body) {
        _body->SetLinearDamping(linear);
        _body->SetAngularDamping(angular);
    }
}

void RigidBody::SetFixedRotation(bool fixed) {
    _def.FixedRotation = fixed;
    if (_body) {
        _body->SetFixedRotation(fixed);
        ApplyMass();
    }
}

void RigidBody::SetBullet(bool bullet) {
    _def.Bullet = bullet;
    if (_body) _body->SetBullet(bullet);
}

void RigidBody::ApplyMass() {
    if (!_body || _body->GetType() != b2_dynamicBody) return;
    _body->ResetMassData();
    if (_def.Mass <= 0) return;
    b2MassData md;
    _body->GetMassData(&md);
    const float centre2 = b2Dot(md.center, md.center);
    float inertiaAtCentre;
    if (md.mass > 0) {
        inertiaAtCentre = (md.I - md.mass * centre2) * (_def.Mass / md.mass);
    } else {
        // No shape with density: rotate like a disc of radius 0.5 m.
        md.center.SetZero();
        inertiaAtCentre = 0.125f * _def.Mass;
    }
    md.mass = _def.Mass;
    md.I = inertiaAtCentre + md.mass * b2Dot(md.center, md.center);
    _body->SetMassData(&md);
}

void RigidBody::RecordPose(Vec2 position, float rotation, bool snap) {
    _syncedPosition = position;
    _syncedRotation = rotation;
    _syncedChanges = Transform::Changes();
    if (snap) {
        _previousPosition = position;
        _previousRotation = rotation;
    } else {
        _previousPosition = _currentPosition;
        _previousRotation = _currentRotation;
    }
    _currentPosition = position;
    _currentRotation = rotation;
}

bool RigidBody::RecordedPoseHolds() const {
    return !Object().GetTransform().ChangedSince(_syncedChanges) && _syncedPosition == _syncedPosition &&
           _syncedRotation == _syncedRotation;
}

bool RigidBody::Interpolates() const {
    if (!_body || _def.Type != BodyType::Dynamic || !_def.Simulated) return false;
    const Transform& t = GetTransform();
    // Moved by hand since the last step: the transform is the truth until physics runs again.
    return t.Position() == _syncedPosition && t.Rotation() == _syncedRotation;
}

Vec2 RigidBody::DrawPosition(float alpha) const {
    if (!Interpolates()) return GetTransform().Position();
    return Vec2::Lerp(_previousPosition, _currentPosition, Clamp01(alpha));
}

float RigidBody::DrawRotation(float alpha) const {
    if (!Interpolates()) return GetTransform().Rotation();
    return Lerp(_previousRotation, _currentRotation, Clamp01(alpha));
}

bool RigidBody::InterpolatedPose(const SceneObject& object, float alpha, Vec2& position, float& rotation) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const RigidBody* body = t->Object().GetComponent<RigidBody>();
        if (!body || !body->Interpolates()) continue;
        const Transform& self = object.GetTransform();
        const Vec2 drawBody = body->DrawPosition(alpha);
        const float turn = body->DrawRotation(alpha) - body->_currentRotation;
        if (t == &self) {
            position = drawBody;
        } else {
            // Carried rigidly: the same offset from the body, turned by how far the drawn body
            // is turned from the real one.
            position = drawBody + RotateDegrees(self.Position() - body->_currentPosition, turn);
        }
        rotation = self.Rotation() + turn;
        return true;
    }
    return false;
}

} // namespace Engine
