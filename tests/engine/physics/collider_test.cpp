/*
 * Checks how colliders get their shape, mass and place in the physics world, and how point, circle
 * and ray queries report them. A table of shapes runs through one parameterised test, which
 * compares the body's mass and tries two local points. The other tests build small scenes with the
 * fixture's helpers, and several then change a transform, a parent or a body before querying
 * again. Circle and ray queries append to the caller's vector but return only what that call
 * added, so indices carry on from earlier hits.
 */
#include "tests/engine/physics/physics_fixture.hpp"

#include <algorithm>
#include <memory>

using namespace PhysicsTesting;

namespace {

using PhysicsCollider = PhysicsFixture;

// One row of the shape table. Add runs on an object that already has a body, and the shape must
// count toward that body's mass without a step in between.
struct ShapeCase {
    const char* Name;
    std::function<Collider*(SceneObject&)> Add;
    float Area;  // m^2 at density 1
    Vec2 Inside; // local points
    Vec2 Outside;
};

// WithParamInterface adds GetParam to the plain fixture, which the TEST_F cases below use without
// parameters.
class PhysicsShapes : public PhysicsFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PhysicsShapes, MassComesFromAreaAndPointsAreInsideOrOut) {
    const ShapeCase& c = GetParam();
    SceneObject* o = Make("o", {10, -3});
    // The quarter turn exposes a collider that ignores rotation: the box's inside point (0.95,
    // 0.2) lands at (9.8, -2.05), which an unturned 2 x 0.5 box at (10, -3) would not cover.
    o->GetTransform().SetRotation(90);
    RigidBody* body = Body(o, {.GravityScale = 0});
    Collider* collider = c.Add(*o);
    // Area is compared with the mass itself, so a row with another density must store area times
    // density: dense_circle has radius 1 and density 3, hence 3 pi.
    EXPECT_NEAR(body->Mass(), c.Area, 1e-3f);
    const Transform& t = o->GetTransform();
    EXPECT_TRUE(collider->OverlapPoint(t.TransformPoint(c.Inside)));
    EXPECT_FALSE(collider->OverlapPoint(t.TransformPoint(c.Outside)));
}

const float PI_F = 3.14159265f;

// The last argument turns Name into the test's suffix, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    PhysicsCases, PhysicsShapes,
    ::testing::Values(
        ShapeCase{"box",
                  [](SceneObject& o) {
                      return o.AddComponent<BoxCollider>(Vec2{2, 0.5f});
                  },
                  1.0f,
                  {0.95f, 0.2f},
                  {0, 0.3f}},
        ShapeCase{"offset_box",
                  [](SceneObject& o) {
                      // The offset moves the box to x 2.5 to 3.5, so the object's own origin is
                      // the outside point.
                      return o.AddComponent<BoxCollider>(Vec2{1, 1}, ColliderDef{.Offset = {3, 0}});
                  },
                  1.0f,
                  {3.4f, 0},
                  {0, 0}},
        ShapeCase{"circle",
                  [](SceneObject& o) { return o.AddComponent<CircleCollider>(0.5f); },
                  PI_F * 0.25f,
                  {0.35f, 0.35f},
                  {0.4f, 0.4f}},
        // A stadium: 2 r L + pi r^2, not the three pieces added up.
        ShapeCase{"capsule",
                  [](SceneObject& o) {
                      // Both points sit near the round end centred on (0, 1): the inside one is
                      // 0.224 away and the outside one 0.283, either side of the radius 0.25.
                      return o.AddComponent<CapsuleCollider>(Vec2{0, -1}, Vec2{0, 1}, 0.25f);
                  },
                  2 * 0.25f * 2 + PI_F * 0.0625f,
                  {0.1f, 1.2f},
                  {0.2f, 1.2f}},
        ShapeCase{"triangle",
                  [](SceneObject& o) {
                      // The slanted edge is x + y = 2; the points sum to 1 and 2.2.
                      return o.AddComponent<PolygonCollider>(std::vector<Vec2>{{0, 0}, {2, 0}, {0, 2}});
                  },
                  2.0f,
                  {0.5f, 0.5f},
                  {1.1f, 1.1f}},
        ShapeCase{
            "dense_circle",
            [](SceneObject& o) { return o.AddComponent<CircleCollider>(1.0f, ColliderDef{.Density = 3}); },
            3 * PI_F,
            {0.9f, 0},
            {1.1f, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PhysicsCollider, ChildColliderIsPlacedOnItsBodyAndScaledByItsObject) {
    SceneObject* root = Make("root", {0, 0});
    root->GetTransform().SetRotation(90);
    Body(root, {.GravityScale = 0});
    SceneObject* child = Make("child", {0, 2}, root); // local (2, 0) after the quarter turn
    child->GetTransform().SetLocalScale({2, 2});
    auto* box = child->AddComponent<BoxCollider>(Vec2{1, 1});
    ASSERT_EQ(box->AttachedBody(), root->GetComponent<RigidBody>());
    EXPECT_TRUE(box->OverlapPoint({0.9f, 2.9f})); // a 2 x 2 box centred on (0, 2)
    EXPECT_FALSE(box->OverlapPoint({1.1f, 2}));
    // Mass follows the scaled size: 2 x 2 at density 1 gives 4, where the unscaled box would give
    // 1.
    EXPECT_NEAR(root->GetComponent<RigidBody>()->Mass(), 4, 1e-4f);
}

TEST_F(PhysicsCollider, ColliderWithoutBodyIsStaticAndFollowsItsTransform) {
    SceneObject* wall = Make("wall", {0, 0});
    auto* box = wall->AddComponent<BoxCollider>(Vec2{1, 4});
    EXPECT_EQ(box->AttachedBody(), nullptr);
    ASSERT_TRUE(box->IsInWorld());
    // A wall placed before its first frame, as walls are at the screen edges.
    wall->GetTransform().SetPosition({30, 0});
    // After the step the box spans x 29.5 to 30.5 and y -2 to 2, so (30, 1.5) hits it and the
    // origin, its old place, is empty.
    Step();
    std::vector<Collider*> found;
    EXPECT_EQ(physics.OverlapPoint({30, 1.5f}, found), 1);
    EXPECT_EQ(physics.OverlapPoint({0, 0}, found), 0);
}

TEST_F(PhysicsCollider, BodyAddedLaterTakesOverItsColliders) {
    SceneObject* o = Make("o", {0, 2});
    o->AddComponent<CircleCollider>(0.5f);
    SceneObject* child = Make("child", {1, 2}, o);
    child->AddComponent<CircleCollider>(0.5f);
    Step(10);
    EXPECT_NEAR(o->GetTransform().Position().y, 2, 1e-6f);

    RigidBody* body = Body(o);
    EXPECT_NEAR(body->Mass(), 2 * PI_F * 0.25f, 1e-3f); // both circles are its shapes now
    Step(10);
    EXPECT_LT(o->GetTransform().Position().y, 1.9f);
    std::vector<Collider*> found;
    // The circles' centres are 1 apart with radius 0.5, so the parent's circle cannot reach this
    // point and the single hit must be the child's.
    EXPECT_EQ(physics.OverlapPoint(child->GetTransform().Position(), found), 1)
        << "the child's shape fell with it";
}

TEST_F(PhysicsCollider, ColliderCarriedToAnotherBodyMovesWithIt) {
    SceneObject* a = Make("a", {0, 0});
    Body(a, {.GravityScale = 0});
    SceneObject* b = Make("b", {10, 0});
    RigidBody* bBody = Body(b, {.GravityScale = 0});
    SceneObject* piece = Make("piece", {0, 1}, a);
    auto* circle = piece->AddComponent<CircleCollider>(0.3f);
    ASSERT_EQ(circle->AttachedBody(), a->GetComponent<RigidBody>());

    // Reparenting keeps the world pose, so the piece stays at (0, 1), ten metres to the side of
    // its new body.
    piece->GetTransform().SetParent(&b->GetTransform());
    bBody->SetVelocity({0, -5});
    Step(10); // b carries the piece down by a metre
    EXPECT_EQ(circle->AttachedBody(), bBody);
    // Body b has no collider of its own, so its whole mass is the circle's, pi times 0.3 squared.
    EXPECT_NEAR(bBody->Mass(), PI_F * 0.09f, 1e-4f);
    std::vector<Collider*> found;
    EXPECT_EQ(physics.OverlapPoint({0, 1}, found), 0);
    ASSERT_EQ(physics.OverlapPoint({0, 0}, found), 1);
    EXPECT_EQ(found[0], circle);
}

TEST_F(PhysicsCollider, OverlapCircleFindsEachColliderOnceTriggersIncluded) {
    SceneObject* capsule = Make("capsule", {0, 0});
    capsule->AddComponent<CapsuleCollider>(Vec2{-1, 0}, Vec2{1, 0}, 0.3f);
    SceneObject* trigger = Make("trigger", {0, 2});
    trigger->AddComponent<CircleCollider>(0.5f, ColliderDef{.IsTrigger = true});
    trigger->SetLayer(7);
    SceneObject* far = Make("far", {10, 0});
    far->AddComponent<CircleCollider>(0.5f);

    std::vector<Collider*> found;
    // The query circle spans y 0 to 2: the capsule's top is at 0.3 and the trigger's bottom at
    // 1.5, so both overlap.
    EXPECT_EQ(physics.OverlapCircle({0, 1}, 1.0f, found), 2); // the capsule's three pieces count once
    // The mask has a bit per layer; clearing bit 7 drops the trigger and leaves the capsule.
    EXPECT_EQ(physics.OverlapCircle({0, 1}, 1.0f, found, ~(1u << 7)), 1);
    EXPECT_EQ(physics.OverlapCircle({0, 1}, 0.3f, found), 0);
    EXPECT_EQ(found.size(), 3u) << "results are appended";
}

TEST_F(PhysicsCollider, RayCastFindsEachColliderCrossedOnceNearestFirst) {
    // Along the x axis: a trigger circle at 6, a capsule lying across the ray at 3 (three Box2D
    // pieces, one collider), a box at 9 on layer 5; the ray starts inside a circle at 0.
    SceneObject* start = Make("start", {0, 0});
    auto* inside = start->AddComponent<CircleCollider>(0.5f);
    SceneObject* trigger = Make("trigger", {6, 0});
    auto* sensor = trigger->AddComponent<CircleCollider>(0.5f, ColliderDef{.IsTrigger = true});
    SceneObject* capsule = Make("capsule", {3, 0});
    auto* across = capsule->AddComponent<CapsuleCollider>(Vec2{0, -1}, Vec2{0, 1}, 0.3f);
    SceneObject* box = Make("box", {9, 0});
    box->SetLayer(5);
    auto* wall = box->AddComponent<BoxCollider>(Vec2{1, 1});

    std::vector<RayHit> hits;
    ASSERT_EQ(physics.RayCast({0, 0}, {10, 0}, hits), 3);
    EXPECT_EQ(hits[0].Hit, across);
    // The capsule's near side is at 3 - 0.3 = 2.7, which is 0.27 of the ten-metre ray.
    EXPECT_NEAR(hits[0].Point.x, 2.7f, 1e-3f);
    EXPECT_NEAR(hits[0].Fraction, 0.27f, 1e-4f);
    EXPECT_EQ(hits[1].Hit, sensor) << "triggers count";
    EXPECT_EQ(hits[2].Hit, wall);
    for (const RayHit& h : hits)
        EXPECT_NE(h.Hit, inside) << "a shape the ray starts inside is not crossed into";
    // These hits start at index 3: the sensor at x 6.5, the capsule at 3.3, then the start circle
    // at 0.5, crossed this time because the ray begins outside it.
    EXPECT_EQ(physics.RayCast({10, 0}, {0, 0}, hits, ~(1u << 5)), 3) << "results are appended";
    EXPECT_EQ(hits[3].Hit, sensor) << "the other way round, without layer 5";
    EXPECT_EQ(hits[5].Hit, inside);
    EXPECT_EQ(physics.RayCast({0, 5}, {10, 5}, hits), 0);
    EXPECT_EQ(physics.RayCast({3, 0}, {3, 0}, hits), 0) << "a ray of no length";
}

TEST_F(PhysicsCollider, SwitchedOffColliderLeavesTheWorldAndComesBack) {
    SceneObject* o = Make("o", {0, 0});
    Body(o, {.GravityScale = 0});
    auto* circle = o->AddComponent<CircleCollider>(0.5f);
    std::vector<Collider*> found;
    circle->SetEnabled(false);
    EXPECT_FALSE(circle->IsInWorld());
    EXPECT_EQ(physics.OverlapPoint({0, 0}, found), 0);
    circle->SetEnabled(true);
    EXPECT_EQ(physics.OverlapPoint({0, 0}, found), 1);
    // The circle's own switch stays on, so turning the body back on is enough to return it to the
    // world.
    o->GetComponent<RigidBody>()->SetEnabled(false);
    EXPECT_FALSE(circle->IsInWorld()) << "a switched-off body keeps its colliders out";
    o->GetComponent<RigidBody>()->SetEnabled(true);
    EXPECT_TRUE(circle->IsInWorld());
}

} // namespace
