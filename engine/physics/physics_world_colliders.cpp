// Colliders of the physics world: binding each to its body (or to an implicit static one),
// building its Box2D fixtures from its pieces, and keeping them in line with the scene.
#include "engine/physics/physics_world.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/box2d_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world_detail.hpp"
#include "engine/physics/rigid_body.hpp"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

using Box2D::ToB2;
using PhysicsDetail::ClampLayer;

// Box2D welds polygon points closer than its slop; a piece thinner than this becomes a small box.
constexpr float MIN_PIECE_AREA = 1e-5f;
constexpr float MIN_RADIUS = 0.005f;

bool HasArea(const b2Vec2* v, int n) {
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (int k = j + 1; k < n; ++k)
                if (std::abs(b2Cross(v[j] - v[i], v[k] - v[i])) > 2 * MIN_PIECE_AREA) return true;
    return false;
}

// The circle round a shape's points (a circle shape's is its centre, radius 0: the shape's own
// radius is added where it is used).
void ShapeBound(const b2Shape& shape, Vec2& centre, float& radius) {
    b2DistanceProxy proxy;
    proxy.Set(&shape, 0);
    b2Vec2 lower = proxy.m_vertices[0];
    b2Vec2 upper = lower;
    for (int i = 1; i < proxy.m_count; ++i) {
        lower = b2Min(lower, proxy.m_vertices[i]);
        upper = b2Max(upper, proxy.m_vertices[i]);
    }
    const b2Vec2 middle = 0.5f * (lower + upper);
    float radius2 = 0;
    for (int i = 0; i < proxy.m_count; ++i)
        radius2 = std::max(radius2, b2DistanceSquared(proxy.m_vertices[i], middle));
    centre = {middle.x, middle.y};
    radius = std::sqrt(radius2);
}

} // namespace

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
        collider._onOwnBody = &body->Object() == &collider.Object();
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
        collider._onOwnBody = false;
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
    collider._onOwnBody = false;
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
    collider._scaleCheckedAt = Transform::Changes();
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
        b2Fixture* fixture = collider._b2Body->CreateFixture(&fd);
        Collider::PieceBound& bound = collider._pieceBounds[collider._fixtureCount];
        ShapeBound(*fixture->GetShape(), bound.Centre, bound.Radius);
        collider._fixtures[collider._fixtureCount++] = fixture;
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

void PhysicsWorld::SyncColliders() {
    for (Collider* c : _colliders) {
        if (!c->_bound) {
            BindCollider(*c);
            continue;
        }
        const Transform& t = c->GetTransform();
        // A collider on its body's own object stays with it wherever the object goes; one on a
        // child may have been carried to another body.
        if (!c->_onOwnBody && t.Parent() != c->_boundParent) {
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
        if (t.RescaledSince(c->_scaleCheckedAt)) {
            c->_scaleCheckedAt = Transform::Changes();
            if (t.LossyScale() != c->_boundScale) RebuildFixtures(*c);
        }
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

} // namespace Engine
