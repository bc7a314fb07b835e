// The world and its bodies: creation, the layer table, adding and removing bodies and joints,
// and the step with the body sync before Box2D's step and the pose write-back after it.
// Colliders and their fixtures: physics_world_colliders.cpp; own overlap tests, the bullet
// sweep and queries: physics_world_contacts.cpp.
#include "engine/physics/physics_world.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/box2d_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/hinge_joint.hpp"
#include "engine/physics/physics_world_detail.hpp"
#include "engine/physics/rigid_body.hpp"

#include <box2d/b2_timer.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Engine {

namespace {

using Box2D::FromB2;
using Box2D::ToB2;
using PhysicsDetail::ClampLayer;
using PhysicsDetail::ColliderOf;

PhysicsWorld* s_current = nullptr;

constexpr float GRAVITY = -9.81f;

float WrapDegrees(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

} // namespace

} // namespace Engine

// Box2D times every step, island and time-of-impact query with gettimeofday for a profile this
// game never reads (about 4% of a fight's frame). Its library calls its timer through the
// dynamic linker, so these definitions take its place in the program: the profile reads zero.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }

namespace Engine {

class PhysicsWorld::Filter : public b2ContactFilter {
public:
    explicit Filter(const PhysicsWorld& physics) : _physics(physics) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider* ca = ColliderOf(a);
        const Collider* cb = ColliderOf(b);
        return !ca || !cb || _physics.ShouldCollide(*ca, *cb);
    }

private:
    const PhysicsWorld& _physics;
};

// Box2D frees the joints and fixtures of a body it destroys; we always remove ours first, and
// this keeps a pointer from dangling if that ever changes.
class PhysicsWorld::Goodbye : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override {
        if (auto* j = reinterpret_cast<HingeJoint*>(joint->GetUserData().pointer)) {
            j->_joint = nullptr;
            j->_ownBody = nullptr;
            j->_otherBody = nullptr;
        }
    }
    void SayGoodbye(b2Fixture* fixture) override {
        Collider* c = ColliderOf(fixture);
        if (!c) return;
        for (int i = 0; i < c->_fixtureCount; ++i) {
            if (c->_fixtures[i] != fixture) continue;
            c->_fixtures[i] = c->_fixtures[--c->_fixtureCount];
            c->_pieceBounds[i] = c->_pieceBounds[c->_fixtureCount];
            c->_fixtures[c->_fixtureCount] = nullptr;
            break;
        }
    }
};

PhysicsWorld::PhysicsWorld()
    : _world(std::make_unique<b2World>(b2Vec2(0, GRAVITY))), _filter(std::make_unique<Filter>(*this)),
      _goodbye(std::make_unique<Goodbye>()), _contacts(std::make_unique<ContactTracker>()) {
    for (uint32_t& mask : _layerMasks)
        mask = ALL_LAYERS;
    _world->SetContactListener(_contacts.get());
    _world->SetContactFilter(_filter.get());
    _world->SetDestructionListener(_goodbye.get());
    _bodies.reserve(128);
    _colliders.reserve(256);
    _joints.reserve(128);
    _writeOrder.reserve(128);
    _depthStarts.reserve(16);
    _sweptHits.reserve(16);
    _previous = s_current;
    s_current = this;

    // Physics components that went live before this world existed join it now.
    if (!World::HasCurrent()) return;
    _owner = &World::Current();
    const auto& objects = _owner->Objects();
    for (const auto& o : objects)
        for (const auto& c : o->Components())
            if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->IsLive() && !body->_physics)
                AddBody(*body);
    for (const auto& o : objects)
        for (const auto& c : o->Components())
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->IsLive() && !col->_physics)
                AddCollider(*col);
    for (const auto& o : objects)
        for (const auto& c : o->Components())
            if (auto* joint = dynamic_cast<HingeJoint*>(c.get());
                joint && joint->IsLive() && !joint->_physics)
                AddJoint(*joint);
}

PhysicsWorld::~PhysicsWorld() {
    _world->SetContactListener(nullptr);
    _world->SetDestructionListener(nullptr);
    // Components may outlive this world (a test's world declared first is destroyed last): they
    // forget their Box2D objects, which go with the b2World.
    for (HingeJoint* j : _joints) {
        j->_physics = nullptr;
        j->_joint = nullptr;
        j->_ownBody = nullptr;
        j->_otherBody = nullptr;
    }
    for (Collider* c : _colliders) {
        c->_physics = nullptr;
        c->_body = nullptr;
        c->_b2Body = nullptr;
        c->_implicitBody = false;
        c->_bound = false;
        c->_onOwnBody = false;
        for (b2Fixture*& f : c->_fixtures)
            f = nullptr;
        c->_fixtureCount = 0;
    }
    for (RigidBody* b : _bodies) {
        b->_physics = nullptr;
        b->_body = nullptr;
        b->_colliders.clear();
    }
    _contacts->Clear();
    _world.reset();

    if (s_current == this) {
        s_current = _previous;
    } else {
        for (PhysicsWorld* w = s_current; w; w = w->_previous)
            if (w->_previous == this) {
                w->_previous = _previous;
                break;
            }
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    return s_current;
}

PhysicsWorld* PhysicsWorld::For(const World& world) {
    PhysicsWorld* unowned = nullptr;
    for (PhysicsWorld* w = s_current; w; w = w->_previous) {
        if (w->_owner == &world) return w;
        if (!w->_owner && !unowned) unowned = w;
    }
    return unowned;
}

Vec2 PhysicsWorld::Gravity() const {
    return FromB2(_world->GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    _world->SetGravity(ToB2(gravity));
}

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    const int a = ClampLayer(layerA);
    const int b = ClampLayer(layerB);
    if (collide) {
        _layerMasks[a] |= 1u << b;
        _layerMasks[b] |= 1u << a;
    } else {
        _layerMasks[a] &= ~(1u << b);
        _layerMasks[b] &= ~(1u << a);
    }
    // Existing contacts are filtered again in the next step; pairs newly allowed are looked for.
    for (Collider* c : _colliders)
        for (int i = 0; i < c->_fixtureCount; ++i)
            c->_fixtures[i]->Refilter();
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    return (_layerMasks[ClampLayer(layerA)] >> ClampLayer(layerB)) & 1u;
}

bool PhysicsWorld::ShouldCollide(const Collider& a, const Collider& b) const {
    if (a._body && b._body && a._body->_def.Group != 0 && a._body->_def.Group == b._body->_def.Group) return false;
    return (_layerMasks[a._boundLayer] >> b._boundLayer) & 1u;
}

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body._physics) return;
    body._physics = this;
    _bodies.push_back(&body);
    _writeOrderValid = false;

    const Transform& t = body.GetTransform();
    const Vec2 p = t.Position();
    const float r = t.Rotation();
    const RigidBodyDef& def = body._def;
    b2BodyDef d;
    d.type = ToB2(def.Type);
    d.position = ToB2(p);
    d.angle = r * DEG_TO_RAD;
    d.linearVelocity = ToB2(body._pendingVelocity);
    d.angularVelocity = body._pendingAngularVelocity * DEG_TO_RAD;
    d.linearDamping = def.LinearDamping;
    d.angularDamping = def.AngularDamping;
    d.fixedRotation = def.FixedRotation;
    d.bullet = def.Bullet;
    d.enabled = def.Simulated;
    d.gravityScale = def.GravityScale;
    d.userData.pointer = reinterpret_cast<uintptr_t>(&body);
    body._body = _world->CreateBody(&d);
    body._pendingVelocity = {};
    body._pendingAngularVelocity = 0;
    body.RecordPose(p, r, true);
    body._stepStartCenter = FromB2(body._body->GetWorldCenter());
    body._stepStartAngle = body._body->GetAngle();

    // Colliders below it that belong to it now: ones waiting for it, and ones that sat on an
    // implicit or farther body before it existed.
    for (Collider* c : _colliders) {
        if (c->_body == &body) continue;
        const Transform& ct = c->GetTransform();
        if (&ct != &t && !ct.IsChildOf(t)) continue;
        if (c->AttachedBody() != &body) continue;
        if (c->_bound) UnbindCollider(*c);
        BindCollider(*c);
    }
    body.ApplyMass();
    ConnectWaitingJoints();
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    if (body._physics != this) return;
    for (HingeJoint* j : _joints)
        if (j->_ownBody == &body || j->_otherBody == &body) Disconnect(*j);
    // Its colliders wait for a body again: this one switched back on, or whichever they find.
    while (!body._colliders.empty())
        UnbindCollider(*body._colliders.back());
    _world->DestroyBody(body._body);
    body._body = nullptr;
    body._physics = nullptr;
    std::erase(_bodies, &body);
    _writeOrderValid = false;
}

void PhysicsWorld::AddJoint(HingeJoint& joint) {
    if (joint._physics) return;
    joint._physics = this;
    _joints.push_back(&joint);
    TryConnect(joint);
}

void PhysicsWorld::RemoveJoint(HingeJoint& joint) {
    if (joint._physics != this) return;
    Disconnect(joint);
    std::erase(_joints, &joint);
    joint._physics = nullptr;
}

void PhysicsWorld::TryConnect(HingeJoint& joint) {
    if (joint._joint || !joint._jointEnabled || !joint.IsLive()) return;
    RigidBody* own = joint.GetComponent<RigidBody>();
    RigidBody* other = joint._def.ConnectedBody.Get();
    if (!own || !other || own == other) return;
    if (!own->_body || !other->_body || own->_physics != this || other->_physics != this) return;
    if (!joint._anchorsComputed) {
        // From the objects' poses, the authored truth: a kinematic body may lag its transform.
        const Transform& ot = own->GetTransform();
        const Transform& ct = other->GetTransform();
        const Vec2 pivot = joint.GetTransform().TransformPoint(joint._def.Anchor);
        joint._localAnchor = RotateDegrees(pivot - ot.Position(), -ot.Rotation());
        joint._connectedAnchor = RotateDegrees(pivot - ct.Position(), -ct.Rotation());
        joint._referenceAngle = (ot.Rotation() - ct.Rotation()) * DEG_TO_RAD;
        joint._anchorsComputed = true;
    }
    b2RevoluteJointDef d;
    d.bodyA = other->_body;
    d.bodyB = own->_body;
    d.localAnchorA = ToB2(joint._connectedAnchor);
    d.localAnchorB = ToB2(joint._localAnchor);
    d.referenceAngle = joint._referenceAngle;
    d.enableLimit = joint._def.UseLimits;
    d.lowerAngle = joint._def.LowerAngle * DEG_TO_RAD;
    d.upperAngle = joint._def.UpperAngle * DEG_TO_RAD;
    d.collideConnected = joint._def.EnableCollision;
    d.userData.pointer = reinterpret_cast<uintptr_t>(&joint);
    joint._joint = static_cast<b2RevoluteJoint*>(_world->CreateJoint(&d));
    joint._ownBody = own;
    joint._otherBody = other;
}

void PhysicsWorld::Disconnect(HingeJoint& joint) {
    if (joint._joint) _world->DestroyJoint(joint._joint);
    joint._joint = nullptr;
    joint._ownBody = nullptr;
    joint._otherBody = nullptr;
}

void PhysicsWorld::ConnectWaitingJoints() {
    for (HingeJoint* j : _joints)
        if (!j->_joint) TryConnect(*j);
}

void PhysicsWorld::Step(float dt) {
    ++_stepCount;
    SyncColliders();
    SyncBodies(dt);
    if (_timeBox2D) {
        const auto box2dStart = std::chrono::steady_clock::now();
        _world->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
        _box2dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - box2dStart).count();
    } else {
        _world->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    }
    WriteBack();
    _contacts->BeginOverlapPass();
    DetectNonDynamicOverlaps();
    SweepBulletTriggers();
    _contacts->Deliver();
}

void PhysicsWorld::SyncBodies(float dt) {
    for (RigidBody* rb : _bodies) {
        b2Body* b = rb->_body;
        // A dynamic or static body whose transform nobody touched has nothing to bring over.
        if (b->IsEnabled() && (rb->_def.Type == BodyType::Kinematic || !rb->RecordedPoseHolds())) {
            const Transform& t = rb->GetTransform();
            const Vec2 p = t.Position();
            const float r = t.Rotation();
            const bool moved = p != rb->_syncedPosition || r != rb->_syncedRotation;
            switch (rb->_def.Type) {
            case BodyType::Dynamic:
            case BodyType::Static:
                if (moved) {
                    b->SetTransform(ToB2(p), r * DEG_TO_RAD);
                    b->SetAwake(true);
                    rb->RecordPose(p, r, true);
                }
                break;
            case BodyType::Kinematic: {
                const float angle = b->GetAngle();
                const float turn = WrapDegrees(r - angle * RAD_TO_DEG);
                const Vec2 travel = p - FromB2(b->GetPosition());
                if (travel.Length() > KINEMATIC_MAX_TRAVEL || std::abs(turn) > KINEMATIC_MAX_TURN) {
                    b->SetTransform(ToB2(p), r * DEG_TO_RAD);
                    b->SetLinearVelocity({0, 0});
                    b->SetAngularVelocity(0);
                } else {
                    // Box2D moves the centre of mass by the velocity; a kinematic body has no
                    // mass, and Box2D keeps its centre at its origin.
                    b->SetLinearVelocity((1.0f / dt) * (ToB2(p) - b->GetPosition()));
                    b->SetAngularVelocity(turn * DEG_TO_RAD / dt);
                }
                rb->RecordPose(p, r, true);
                break;
            }
            }
        }
        rb->_stepStartCenter = FromB2(b->GetWorldCenter());
        rb->_stepStartAngle = b->GetAngle();
    }
}

void PhysicsWorld::WriteBack() {
    // Parents first: a child's world pose is written against its parent's final one. The order
    // holds until a body comes or goes or any transform changes parent. A counting sort by depth:
    // stable, linear, and no allocation once the lists have grown.
    if (!_writeOrderValid || _writeOrderReparents != Transform::Reparents()) {
        size_t deepest = 0;
        for (RigidBody* rb : _bodies) {
            int depth = 0;
            for (const Transform* t = rb->GetTransform().Parent(); t; t = t->Parent())
                ++depth;
            rb->_depth = depth;
            deepest = std::max(deepest, static_cast<size_t>(depth));
        }
        _depthStarts.assign(deepest + 2, 0);
        for (const RigidBody* rb : _bodies)
            ++_depthStarts[static_cast<size_t>(rb->_depth) + 1];
        for (size_t d = 1; d < _depthStarts.size(); ++d)
            _depthStarts[d] += _depthStarts[d - 1];
        _writeOrder.resize(_bodies.size());
        for (RigidBody* rb : _bodies)
            _writeOrder[_depthStarts[static_cast<size_t>(rb->_depth)]++] = rb;
        _writeOrderValid = true;
        _writeOrderReparents = Transform::Reparents();
    }
    for (RigidBody* rb : _writeOrder) {
        if (rb->_def.Type != BodyType::Dynamic || !rb->_body->IsEnabled()) continue;
        // A sleeping body Box2D did not move, whose transform still shows what was written and
        // which drew at rest already (no interpolation left to end): writing it again would
        // change nothing but the transforms' change stamps. Dead fighters lie like this.
        if (!rb->_body->IsAwake() && rb->_previousPosition == rb->_currentPosition &&
            rb->_previousRotation == rb->_currentRotation && rb->RecordedPoseHolds())
            continue;
        Vec2 p = FromB2(rb->_body->GetPosition());
        float r = rb->_body->GetAngle() * RAD_TO_DEG;
        // Read back rather than keep what was written: the comparison at the next step must see
        // exactly what the transform will report if nobody touches it.
        rb->Object().GetTransform().SetPositionAndRotationReadBack(p, r);
        rb->RecordPose(p, r, false);
    }
}

} // namespace Engine
