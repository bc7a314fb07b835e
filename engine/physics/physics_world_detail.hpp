#pragma once

// Helpers the physics world's source files share; not for use outside engine/physics.

#include "engine/physics/collider.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

// A shape a bullet's trigger met during the step, and when (0..1 along the step).
struct PhysicsWorld::SweptHit {
    Collider* Other = nullptr;
    float Time = 0;
    ContactSample Sample;
};

} // namespace Engine

namespace Engine::PhysicsDetail {

inline Collider* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

inline RigidBody* RigidBodyOf(b2Body* body) {
    return reinterpret_cast<RigidBody*>(body->GetUserData().pointer);
}

// The circle round a shape's points (a circle shape's is its centre, radius 0: the shape's own
// radius is added where it is used).
inline void ShapeBound(const b2Shape& shape, Vec2& centre, float& radius) {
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

inline int ClampLayer(int layer) {
    return layer < 0 ? 0 : (layer >= PhysicsWorld::LAYER_COUNT ? PhysicsWorld::LAYER_COUNT - 1 : layer);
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

// Calls f for every fixture whose box overlaps `box`.
template <class F> void Query(const b2World& world, const b2AABB& box, F f) {
    QueryWith<F> q(std::move(f));
    world.QueryAABB(&q, box);
}

} // namespace Engine::PhysicsDetail
