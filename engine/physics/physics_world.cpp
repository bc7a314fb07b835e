#include "engine/physics/physics_world.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/box2d_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/hinge_joint.hpp"
#include "engine/physics/rigid_body.hpp"

#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

using Box2D::FromB2;
using Box2D::ToB2;

PhysicsWorld* s_current = nullptr;

constexpr float GRAVITY = -9.81f;
// Box2D welds polygon points closer than its slop; a piece thinner than this becomes a small box.
constexpr float MIN_PIECE_AREA = 1e-5f;
constexpr float MIN_RADIUS = 0.005f;


Collider* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

RigidBody* RigidBodyOf(b2Body* body) {
    return reinterpret_cast<RigidBody*>(body->GetUserData().pointer);
}

int ClampLayer(int layer) {
    return layer < 0 ? 0 : (layer >= PhysicsWorld::LAYER_COUNT ? PhysicsWorld::LAYER_COUNT - 1 : layer);
}

float WrapDegrees(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

bool HasArea(const b2Vec2* v, int n) {
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k)
                if (std::abs(b2Cross(v[j] - v[i], v[k] - v[i])) > 2 * MIN_PIECE_AREA) return true;
    return false;
}

ContactSample SampleFromBoxes(const b2AABB& a, const b2AABB& b, const b2Body& bodyA, const b2Body& bodyB) {
    b2Vec2 point = 0.5f * (b2Max(a.lowerBound, b.lowerBound) + b2Min(a.upperBound, b.upperBound));
    b2Vec2 normal = b.GetCenter() - a.GetCenter();
    normal.Normalize();
    b2Vec2 rel = bodyB.GetLinearVelocityFromWorldPoint(point) - bodyA.GetLinearVelocityFromWorldPoint(point);
    return {FromB2(point), FromB2(normal), FromB2(rel)};
}

template <class F> class QueryWith : public b2QueryCallback {
public:
    explicit QueryWith(F f) : _f(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        _f(fixture);
        return true;
    }

private:
    F _f;
};

template <class F> void Query(const b2World& world, const b2AABB& box, F f) {
    QueryWith<F> q(std::move(f));
    world.QueryAABB(&q, box);
}

} // namespace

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
    return (_layerMasks[a._boundLayer] >> b._boundLayer) & 1u;
}

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body._physics) return;
    body._physics = this;
    _bodies.push_back(&body);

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
    std::erase(_writeOrder, &body);
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider._physics) return;
    collider._physics = this;
    _colliders.push_back(&collider);
    BindCollider(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider._physics != this) return;
    UnbindCollider(collider);
    std::erase(_colliders, &collider);
    collider._physics = nullptr;
}

void PhysicsWorld::BindCollider(Collider& collider) {
    if (collider._bound) return;
    const Transform& t = collider.GetTransform();
    if (RigidBody* body = collider.AttachedBody()) {
        if (!body->_body || body->_physics != this) return; // waits for its body
        collider._body = body;
        collider._b2Body = body->_body;
        collider._implicitBody = false;
        body->_colliders.push_back(&collider);
    } else {
        const Vec2 p = t.Position();
        const float r = t.Rotation();
        b2BodyDef d;
        d.type = b2_staticBody;
        d.position = ToB2(p);
        d.angle = r * DEG_TO_RAD;
        collider._b2Body = _world->CreateBody(&d);
        collider._body = nullptr;
        collider._implicitBody = true;
        collider._implicitPosition = p;
        collider._implicitRotation = r;
    }
    collider._bound = true;
    collider._boundParent = t.Parent();
    collider._boundLayer = ClampLayer(collider.Object().Layer());
    CreateFixtures(collider);
}

void PhysicsWorld::UnbindCollider(Collider& collider) {
    if (!collider._bound) return;
    DestroyFixtures(collider);
    if (collider._implicitBody) {
        _world->DestroyBody(collider._b2Body);
    } else if (collider._body) {
        std::erase(collider._body->_colliders, &collider);
    }
    collider._body = nullptr;
    collider._b2Body = nullptr;
    collider._implicitBody = false;
    collider._bound = false;
}

void PhysicsWorld::CreateFixtures(Collider& collider) {
    Collider::Piece pieces[Collider::MAX_PIECES];
    const int count = collider.BuildPieces(pieces);

    const Transform& ct = collider.GetTransform();
    // The Box2D body's frame is its object's world pose, unscaled; the implicit body sits at the
    // collider's own object.
    const Transform& bt = collider._body ? collider._body->GetTransform() : ct;
    const Vec2 bodyPosition = bt.Position();
    const float bodyRotation = bt.Rotation();
    const Vec2 offset = collider._def.Offset;
    auto toBody = [&](Vec2 local) {
        return ToB2(RotateDegrees(ct.TransformPoint(local + offset) - bodyPosition, -bodyRotation));
    };
    const Vec2 scale = ct.LossyScale();
    collider._boundScale = scale;
    const float radiusScale = std::max(std::abs(scale.x), std::abs(scale.y));

    for (int i = 0; i < count && i < Collider::MAX_PIECES; ++i) {
        const Collider::Piece& piece = pieces[i];
        b2FixtureDef fd;
        fd.friction = collider._def.Friction;
        fd.restitution = collider._def.Restitution;
        fd.density = collider._def.Density * piece.DensityScale;
        fd.isSensor = collider._def.IsTrigger;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (piece.IsCircle) {
            circle.m_p = toBody(piece.Points[0]);
            circle.m_radius = std::max(piece.Radius * radiusScale, MIN_RADIUS);
            fd.shape = &circle;
        } else {
            b2Vec2 v[b2_maxPolygonVertices];
            const int n = std::min(piece.Count, static_cast<int>(b2_maxPolygonVertices));
            b2Vec2 centre(0, 0);
            for (int k = 0; k < n; ++k) {
                v[k] = toBody(piece.Points[k]);
                centre += v[k];
            }
            if (n >= 3 && HasArea(v, n)) {
                polygon.Set(v, n);
            } else {
                // Flattened (zero scale, collinear points): keep a speck so the body has a shape.
                polygon.SetAsBox(MIN_RADIUS, MIN_RADIUS,
                                 n > 0 ? (1.0f / static_cast<float>(n)) * centre : centre, 0);
            }
            fd.shape = &polygon;
        }
        collider._fixtures[collider._fixtureCount++] = collider._b2Body->CreateFixture(&fd);
    }
    if (collider._body) collider._body->ApplyMass();
}

void PhysicsWorld::DestroyFixtures(Collider& collider) {
    // Box2D ends the fixtures' contacts here and tells the listener, which only queues.
    for (int i = 0; i < collider._fixtureCount; ++i) {
        collider._b2Body->DestroyFixture(collider._fixtures[i]);
        collider._fixtures[i] = nullptr;
    }
    collider._fixtureCount = 0;
    if (collider._body) collider._body->ApplyMass();
}

void PhysicsWorld::RebuildFixtures(Collider& collider) {
    if (!collider._bound) return;
    DestroyFixtures(collider);
    CreateFixtures(collider);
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
    _world->Step(dt, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    WriteBack();
    _contacts->BeginOverlapPass();
    DetectNonDynamicOverlaps();
    SweepBulletTriggers();
    _contacts->Deliver();
}

void PhysicsWorld::SyncColliders() {
    for (Collider* c : _colliders) {
        if (!c->_bound) {
            BindCollider(*c);
            continue;
        }
        const Transform& t = c->GetTransform();
        // A collider on its body's own object stays with it wherever the object goes; one on a
        // child may have been carried to another body.
        const bool onOwnBody = c->_body && &c->_body->Object() == &c->Object();
        if (!onOwnBody && t.Parent() != c->_boundParent) {
            UnbindCollider(*c);
            BindCollider(*c);
            continue;
        }
        const int layer = ClampLayer(c->Object().Layer());
        if (layer != c->_boundLayer) {
            c->_boundLayer = layer;
            for (int i = 0; i < c->_fixtureCount; ++i)
                c->_fixtures[i]->Refilter();
        }
        if (t.LossyScale() != c->_boundScale) RebuildFixtures(*c);
        if (c->_implicitBody) {
            const Vec2 p = t.Position();
            const float r = t.Rotation();
            if (p != c->_implicitPosition || r != c->_implicitRotation) {
                c->_b2Body->SetTransform(ToB2(p), r * DEG_TO_RAD);
                c->_implicitPosition = p;
                c->_implicitRotation = r;
            }
        }
    }
}

void PhysicsWorld::SyncBodies(float dt) {
    for (RigidBody* rb : _bodies) {
        b2Body* b = rb->_body;
        if (b->IsEnabled()) {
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
                    // Box2D moves the centre of mass by the velocity, so aim the centre.
                    const float targetAngle = angle + turn * DEG_TO_RAD;
                    const b2Vec2 targetCentre = ToB2(p) + b2Mul(b2Rot(targetAngle), b->GetLocalCenter());
                    b->SetLinearVelocity((1.0f / dt) * (targetCentre - b->GetWorldCenter()));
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
    _writeOrder.clear();
    for (RigidBody* rb : _bodies) {
        if (rb->_def.Type != BodyType::Dynamic || !rb->_body->IsEnabled()) continue;
        int depth = 0;
        for (const Transform* t = rb->GetTransform().Parent(); t; t = t->Parent())
            ++depth;
        rb->_depth = depth;
        _writeOrder.push_back(rb);
    }
    // Parents first: a child's world pose is written against its parent's final one. Insertion
    // sort: stable, no allocation, and the list is short.
    for (size_t i = 1; i < _writeOrder.size(); ++i) {
        RigidBody* x = _writeOrder[i];
        size_t j = i;
        for (; j > 0 && _writeOrder[j - 1]->_depth > x->_depth; --j)
            _writeOrder[j] = _writeOrder[j - 1];
        _writeOrder[j] = x;
    }
    for (RigidBody* rb : _writeOrder) {
        Transform& t = rb->GetTransform();
        t.SetPositionAndRotation(FromB2(rb->_body->GetPosition()), rb->_body->GetAngle() * RAD_TO_DEG);
        // Read back rather than keep what was written: the comparison at the next step must see
        // exactly what the transform will report if nobody touches it.
        rb->RecordPose(t.Position(), t.Rotation(), false);
    }
}

void PhysicsWorld::DetectNonDynamicOverlaps() {
    for (Collider* c : _colliders) {
        if (!c->_def.DetectNonDynamic || c->_fixtureCount == 0) continue;
        b2Body* body = c->_b2Body;
        if (body->GetType() == b2_dynamicBody || !body->IsEnabled()) continue;
        for (int i = 0; i < c->_fixtureCount; ++i) {
            b2Fixture* f = c->_fixtures[i];
            Query(*_world, f->GetAABB(0), [&](b2Fixture* g) {
                b2Body* other = g->GetBody();
                // Box2D itself handles every pair with a dynamic body.
                if (other == body || other->GetType() == b2_dynamicBody) return;
                Collider* oc = ColliderOf(g);
                if (!oc || oc == c || !ShouldCollide(*c, *oc)) return;
                if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(),
                                   other->GetTransform()))
                    return;
                _contacts->ReportOverlap(*c, *oc,
                                         SampleFromBoxes(f->GetAABB(0), g->GetAABB(0), *body, *other), false);
            });
        }
    }
}

void PhysicsWorld::SweepBulletTriggers() {
    for (Collider* c : _colliders) {
        if (!c->_def.IsTrigger || c->_fixtureCount == 0 || !c->_body) continue;
        RigidBody* rb = c->_body;
        b2Body* body = rb->_body;
        if (!rb->_def.Bullet || body->GetType() != b2_dynamicBody || !body->IsEnabled()) continue;

        b2Sweep sweep;
        sweep.localCenter = body->GetLocalCenter();
        sweep.c0 = ToB2(rb->_stepStartCenter);
        sweep.a0 = rb->_stepStartAngle;
        sweep.c = body->GetWorldCenter();
        sweep.a = body->GetAngle();
        sweep.alpha0 = 0;
        b2Transform start;
        sweep.GetTransform(&start, 0);

        for (int i = 0; i < c->_fixtureCount; ++i) {
            b2Fixture* f = c->_fixtures[i];
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, start, 0);
            box.Combine(f->GetAABB(0));
            Query(*_world, box, [&](b2Fixture* g) {
                b2Body* other = g->GetBody();
                if (other == body) return;
                Collider* oc = ColliderOf(g);
                if (!oc || oc == c || !ShouldCollide(*c, *oc) || _contacts->IsTouching(*c, *oc)) return;
                b2TOIInput in;
                in.proxyA.Set(f->GetShape(), 0);
                in.proxyB.Set(g->GetShape(), 0);
                in.sweepA = sweep;
                in.sweepB.localCenter = other->GetLocalCenter();
                in.sweepB.c = other->GetWorldCenter();
                in.sweepB.a = other->GetAngle();
                in.sweepB.c0 = in.sweepB.c;
                in.sweepB.a0 = in.sweepB.a;
                in.sweepB.alpha0 = 0;
                if (RigidBody* orb = RigidBodyOf(other); orb && orb->_body == other) {
                    in.sweepB.c0 = ToB2(orb->_stepStartCenter);
                    in.sweepB.a0 = orb->_stepStartAngle;
                }
                in.tMax = 1;
                b2TOIOutput out;
                b2TimeOfImpact(&out, &in);
                if (out.state != b2TOIOutput::e_touching && out.state != b2TOIOutput::e_overlapped) return;

                // Where they met: the closest points at the time of impact.
                b2Transform xa;
                b2Transform xb;
                in.sweepA.GetTransform(&xa, out.t);
                in.sweepB.GetTransform(&xb, out.t);
                b2DistanceInput di;
                di.proxyA = in.proxyA;
                di.proxyB = in.proxyB;
                di.transformA = xa;
                di.transformB = xb;
                di.useRadii = false;
                b2SimplexCache cache;
                cache.count = 0;
                b2DistanceOutput dout;
                b2Distance(&dout, &cache, &di);
                const b2Vec2 point = 0.5f * (dout.pointA + dout.pointB);
                b2Vec2 normal = dout.pointB - dout.pointA;
                if (normal.Normalize() < b2_epsilon) {
                    normal = b2Mul(xb, other->GetLocalCenter()) - b2Mul(xa, body->GetLocalCenter());
                    normal.Normalize();
                }
                const b2Vec2 rel = other->GetLinearVelocityFromWorldPoint(point) -
                                   body->GetLinearVelocityFromWorldPoint(point);
                _contacts->ReportOverlap(*c, *oc, {FromB2(point), FromB2(normal), FromB2(rel)}, true);
            });
        }
    }
}

int PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::vector<Collider*>& out,
                                uint32_t layerMask) const {
    const size_t first = out.size();
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = std::max(radius, 0.0f);
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    box.lowerBound = ToB2(center) - b2Vec2(radius, radius);
    box.upperBound = ToB2(center) + b2Vec2(radius, radius);
    Query(*_world, box, [&](b2Fixture* g) {
        Collider* c = ColliderOf(g);
        if (!c || !((layerMask >> ClampLayer(c->Object().Layer())) & 1u)) return;
        if (std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), c) != out.end()) return;
        if (b2TestOverlap(&circle, 0, g->GetShape(), 0, identity, g->GetBody()->GetTransform()))
            out.push_back(c);
    });
    return static_cast<int>(out.size() - first);
}

int PhysicsWorld::OverlapPoint(Vec2 point, std::vector<Collider*>& out, uint32_t layerMask) const {
    const size_t first = out.size();
    b2AABB box;
    box.lowerBound = ToB2(point);
    box.upperBound = ToB2(point);
    Query(*_world, box, [&](b2Fixture* g) {
        Collider* c = ColliderOf(g);
        if (!c || !((layerMask >> ClampLayer(c->Object().Layer())) & 1u)) return;
        if (std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), c) != out.end()) return;
        if (g->TestPoint(ToB2(point))) out.push_back(c);
    });
    return static_cast<int>(out.size() - first);
}

} // namespace Engine
