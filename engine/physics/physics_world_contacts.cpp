// The physics world's own overlap tests, run after Box2D's step: colliders that detect
// non-dynamic bodies, the triggers of bullet bodies swept along the step, and the circle, point
// and ray queries.
#include "engine/physics/physics_world.hpp"

#include "engine/physics/box2d_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/physics_world_detail.hpp"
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
using PhysicsDetail::ClampLayer;
using PhysicsDetail::ColliderOf;
using PhysicsDetail::Query;
using PhysicsDetail::RigidBodyOf;

ContactSample SampleFromBoxes(const b2AABB& a, const b2AABB& b, const b2Body& bodyA, const b2Body& bodyB) {
    b2Vec2 point = 0.5f * (b2Max(a.lowerBound, b.lowerBound) + b2Min(a.upperBound, b.upperBound));
    b2Vec2 normal = b.GetCenter() - a.GetCenter();
    normal.Normalize();
    b2Vec2 rel = bodyB.GetLinearVelocityFromWorldPoint(point) - bodyA.GetLinearVelocityFromWorldPoint(point);
    return {FromB2(point), FromB2(normal), FromB2(rel)};
}

// b2TimeOfImpact reports a touch only while the shapes' cores are closer than their two radii
// and a linear slop and a quarter: cores that stay farther apart than their radii and this all
// along the step cannot touch, with room left for rounding.
constexpr float TOUCH_CLEARANCE = 3 * b2_linearSlop;

// A circle round a fixture's points, in its body's frame, and how far its centre lies from the
// point the body turns about.
struct Bound {
    b2Vec2 Centre;
    float Radius = 0;
    float Arm = 0;
};

// The squared distance where two points, each going straight from its start to its end over
// the same time, come closest.
float ClosestApproach2(b2Vec2 startA, b2Vec2 endA, b2Vec2 startB, b2Vec2 endB) {
    const b2Vec2 start = startA - startB;
    const b2Vec2 change = (endA - endB) - start;
    const float change2 = b2Dot(change, change);
    const float t = change2 > 0 ? b2Clamp(-b2Dot(start, change) / change2, 0.0f, 1.0f) : 0.0f;
    const b2Vec2 closest = start + t * change;
    return b2Dot(closest, closest);
}

} // namespace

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
    // The circles are made with the fixtures (Collider::PieceBound).
    auto boundOf = [](const Collider::PieceBound& piece, b2Vec2 turnCentre) {
        Bound b;
        b.Centre = ToB2(piece.Centre);
        b.Radius = piece.Radius;
        b.Arm = b2Distance(b.Centre, turnCentre);
        return b;
    };
    for (Collider* c : _colliders) {
        if (!c->_def.IsTrigger || c->_fixtureCount == 0 || !c->_body) continue;
        RigidBody* rb = c->_body;
        b2Body* body = rb->_body;
        if (!rb->_def.Bullet || body->GetType() != b2_dynamicBody || !body->IsEnabled()) continue;

        b2TOIInput in;
        b2Sweep& sweep = in.sweepA;
        sweep.localCenter = body->GetLocalCenter();
        sweep.c0 = ToB2(rb->_stepStartCenter);
        sweep.a0 = rb->_stepStartAngle;
        sweep.c = body->GetWorldCenter();
        sweep.a = body->GetAngle();
        sweep.alpha0 = 0;
        in.tMax = 1;
        // Most bullets fly with nothing near: what follows is worked out at the first contact.
        b2Transform start;
        bool startKnown = false;

        for (int i = 0; i < c->_fixtureCount; ++i) {
            b2Fixture* f = c->_fixtures[i];
            Bound bound;
            b2Vec2 boundStart;
            b2Vec2 boundEnd;
            float bow = -1; // worked out when first needed
            bool nearKnown = false;
            b2AABB near;
            _sweptHits.clear();
            for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
                b2Contact* contact = edge->contact;
                b2Fixture* g = contact->GetFixtureA() == f   ? contact->GetFixtureB()
                               : contact->GetFixtureB() == f ? contact->GetFixtureA()
                                                             : nullptr;
                if (!g) continue;
                b2Body* other = g->GetBody();
                if (other == body) continue;
                if (!nearKnown) {
                    if (!startKnown) {
                        sweep.GetTransform(&start, 0);
                        startKnown = true;
                    }
                    in.proxyA.Set(f->GetShape(), 0);
                    // Every shape that can be met this step is in the body's contact list: Box2D
                    // keeps a contact for each pair whose fattened boxes overlap, and the body's
                    // box covers its whole step. A shape whose own box for the step (with the
                    // same margin the tree gives a resting one, for the turn in between) misses
                    // ours cannot be met.
                    f->GetShape()->ComputeAABB(&near, start, 0);
                    near.Combine(f->GetAABB(0));
                    near.lowerBound -= b2Vec2(b2_aabbExtension, b2_aabbExtension);
                    near.upperBound += b2Vec2(b2_aabbExtension, b2_aabbExtension);
                    nearKnown = true;
                }
                if (!b2TestOverlap(near, g->GetAABB(0))) continue;
                Collider* oc = ColliderOf(g);
                if (!oc || oc == c || !ShouldCollide(*c, *oc)) continue;
                in.proxyB.Set(g->GetShape(), 0);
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
                // Most pairs left pass wide of each other, and the time-of-impact search is what
                // costs. Each shape stays within a circle round its points; the circle's centre
                // goes straight from where it starts to where it ends, bowed off that line by at
                // most arm x turn^2 / 8 where the body turns. Circles whose straight paths stay
                // farther apart than their radii, both bows and the clearance keep the shapes from
                // touching all along the step. (The ends come from the bodies' transforms, which
                // differ from the search's own only by rounding.)
                if (bow < 0) {
                    bound = boundOf(c->_pieceBounds[i], sweep.localCenter);
                    boundStart = b2Mul(start, bound.Centre);
                    boundEnd = b2Mul(body->GetTransform(), bound.Centre);
                    const float turn = sweep.a - sweep.a0;
                    bow = bound.Arm * turn * turn * 0.125f;
                }
                int k = 0;
                while (oc->_fixtures[k] != g) ++k;
                const Bound otherBound = boundOf(oc->_pieceBounds[k], in.sweepB.localCenter);
                const b2Transform& otherEnd = other->GetTransform();
                b2Transform otherStart = otherEnd;
                if (in.sweepB.a0 != in.sweepB.a)
                    in.sweepB.GetTransform(&otherStart, 0);
                else // not turned: no sine and cosine to work out
                    otherStart.p = in.sweepB.c0 - b2Mul(otherEnd.q, in.sweepB.localCenter);
                const float otherTurn = in.sweepB.a - in.sweepB.a0;
                const float otherBow = otherBound.Arm * otherTurn * otherTurn * 0.125f;
                const float apart = bound.Radius + otherBound.Radius + bow + otherBow + in.proxyA.m_radius +
                                    in.proxyB.m_radius + TOUCH_CLEARANCE;
                if (ClosestApproach2(boundStart, boundEnd, b2Mul(otherStart, otherBound.Centre),
                                     b2Mul(otherEnd, otherBound.Centre)) > apart * apart)
                    continue;
                // A pair already touching has nothing to report (looked up after the cheap test).
                if (_contacts->IsTouching(*c, *oc)) continue;
                b2TOIOutput out;
                b2TimeOfImpact(&out, &in);
                if (out.state != b2TOIOutput::e_touching && out.state != b2TOIOutput::e_overlapped) continue;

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
                _sweptHits.push_back({oc, out.t, {FromB2(point), FromB2(normal), FromB2(rel)}});
            }
            // In the order they were met along the step. Insertion sort: stable, no allocation,
            // and the list is a handful.
            for (size_t k = 1; k < _sweptHits.size(); ++k) {
                const SweptHit hit = _sweptHits[k];
                size_t j = k;
                for (; j > 0 && _sweptHits[j - 1].Time > hit.Time; --j) _sweptHits[j] = _sweptHits[j - 1];
                _sweptHits[j] = hit;
            }
            for (const SweptHit& hit : _sweptHits) _contacts->ReportOverlap(*c, *hit.Other, hit.Sample, true);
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

namespace {

class RayCollect : public b2RayCastCallback {
public:
    RayCollect(std::vector<RayHit>& out, size_t first, uint32_t mask) : _out(out), _first(first), _mask(mask) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float fraction) override {
        Collider* c = ColliderOf(fixture);
        if (!c || !((_mask >> ClampLayer(c->Object().Layer())) & 1u)) return -1;
        // A collider of several shapes counts where the ray first meets any of them.
        const auto begin = _out.begin() + static_cast<std::ptrdiff_t>(_first);
        const auto seen = std::find_if(begin, _out.end(), [c](const RayHit& h) { return h.Hit == c; });
        if (seen == _out.end())
            _out.push_back({c, FromB2(point), fraction});
        else if (fraction < seen->Fraction)
            *seen = {c, FromB2(point), fraction};
        // Go on to the end: every collider on the way is wanted, not only the nearest.
        return 1;
    }

private:
    std::vector<RayHit>& _out;
    size_t _first;
    uint32_t _mask;
};

} // namespace

int PhysicsWorld::RayCast(Vec2 from, Vec2 to, std::vector<RayHit>& out, uint32_t layerMask) const {
    const size_t first = out.size();
    // Box2D's tree refuses a ray of no length.
    if ((to - from).Length() <= 0) return 0;
    RayCollect collect(out, first, layerMask);
    _world->RayCast(&collect, ToB2(from), ToB2(to));
    // Box2D reports in the tree's order. An insertion sort: stable, so ties keep that order,
    // and unlike std::stable_sort it needs no buffer; the list is a handful.
    for (size_t k = first + 1; k < out.size(); ++k) {
        const RayHit hit = out[k];
        size_t j = k;
        for (; j > first && out[j - 1].Fraction > hit.Fraction; --j) out[j] = out[j - 1];
        out[j] = hit;
    }
    return static_cast<int>(out.size() - first);
}

} // namespace Engine
