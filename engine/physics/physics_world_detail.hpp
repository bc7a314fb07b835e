#pragma once

// Helpers the physics world's source files share; not for use outside engine/physics.

#include "engine/physics/collider.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

#include <box2d/box2d.h>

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
