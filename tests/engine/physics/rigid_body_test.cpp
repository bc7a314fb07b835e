#include "tests/engine/physics/physics_fixture.hpp"

#include <cmath>

using namespace PhysicsTesting;

namespace {

using PhysicsBody = PhysicsFixture;

TEST_F(PhysicsBody, FreeFallMatchesGravity) {
    SceneObject* ball = Make("ball", {0, 20});
    RigidBody* body = Body(ball);
    ball->AddComponent<CircleCollider>(0.25f);

    Frames(60); // one second of 60 Hz frames is fifty 50 Hz steps
    ASSERT_EQ(physics.StepCount(), 50u);

    // Box2D integrates velocity first, so speed is exact and the drop slightly ahead of the
    // closed form (10 x 51 / 2 x g x step^2 against g t^2 / 2).
    EXPECT_NEAR(body->Velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(body->Velocity().x, 0, 1e-6f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 20 - 0.5f * 9.81f, 0.12f);
    EXPECT_NEAR(ball->GetTransform().Position().x, 0, 1e-6f);
}

struct ForceCase {
    const char* Name;
    float MassOverride; // 0: from density
    Vec2 BoxSize;
    float Density;
    Vec2 Force;
    float ExpectedMass;
};

class PhysicsForceMode : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForceMode, ForceActsForOneStep) {
    const ForceCase& c = GetParam();
    SceneObject* o = Make("o");
    RigidBody* body = Body(o, {.Mass = c.MassOverride, .GravityScale = 0});
    o->AddComponent<BoxCollider>(c.BoxSize, ColliderDef{.Density = c.Density});
    ASSERT_NEAR(body->Mass(), c.ExpectedMass, 1e-4f);

    body->AddForce(c.Force);
    const Vec2 expected = c.Force * (Clock::FIXED_STEP / c.ExpectedMass);
    EXPECT_NEAR(body->Velocity().x, expected.x, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, expected.y, 1e-4f);

    // The force is spent: the step changes nothing more, and the body travels at that speed.
    const Vec2 start = o->GetTransform().Position();
    Step(10);
    EXPECT_NEAR(body->Velocity().x, expected.x, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, expected.y, 1e-4f);
    const Vec2 travelled = o->GetTransform().Position() - start;
    EXPECT_NEAR(travelled.x, expected.x * 0.2f, 1e-3f);
    EXPECT_NEAR(travelled.y, expected.y * 0.2f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsCases, PhysicsForceMode,
                         ::testing::Values(ForceCase{"override", 2, {1, 1}, 1, {10, 0}, 2},
                                           ForceCase{"density", 0, {1, 0.5f}, 4, {0, -30}, 2},
                                           ForceCase{"spear", 0.48f, {1.2f, 0.1f}, 1, {700, 350}, 0.48f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PhysicsBody, TorqueActsForOneStep) {
    SceneObject* o = Make("o");
    RigidBody* body = Body(o, {.Mass = 3, .GravityScale = 0});
    o->AddComponent<BoxCollider>(Vec2{2, 1});
    // A 2 x 1 box of 3 kg: I = m (w^2 + h^2) / 12.
    const float inertia = 3 * (4 + 1) / 12.0f;
    ASSERT_NEAR(body->Inertia(), inertia, 1e-4f);
    body->AddTorque(15);
    EXPECT_NEAR(body->AngularVelocity(), 15 * Clock::FIXED_STEP / inertia * RAD_TO_DEG, 1e-3f);
}

TEST_F(PhysicsBody, DynamicBodyWritesWorldPoseUnderRotatedParent) {
    SceneObject* parent = Make("parent", {5, 5});
    parent->GetTransform().SetRotation(30);
    SceneObject* child = Make("child", {6, 5}, parent);
    child->GetTransform().SetPosition({6, 5});
    RigidBody* body = Body(child, {.GravityScale = 0});
    child->AddComponent<CircleCollider>(0.2f);
    body->SetVelocity({2, -1});
    body->SetAngularVelocity(90);

    Step(25); // half a second
    const Transform& t = child->GetTransform();
    EXPECT_NEAR(t.Position().x, 7, 1e-3f);
    EXPECT_NEAR(t.Position().y, 4.5f, 1e-3f);
    EXPECT_NEAR(t.Rotation(), 30 + 45, 1e-2f);
    // The parent did not move and the child is still its child, at the matching local pose.
    EXPECT_EQ(t.Parent(), &parent->GetTransform());
    EXPECT_NEAR(parent->GetTransform().TransformPoint(t.LocalPosition()).x, 7, 1e-3f);

    // Setting the transform teleports the body; it keeps its velocity.
    child->GetTransform().SetPosition({0, 0});
    Step(5);
    EXPECT_NEAR(t.Position().x, 0.2f, 1e-3f);
    EXPECT_NEAR(t.Position().y, -0.1f, 1e-3f);
}

TEST_F(PhysicsBody, AnyChangeAboveABodyOrAStaticColliderReachesTheWorld) {
    // A resting dynamic body and a static collider, each two plain objects below the root: a
    // change anywhere above them moves them in Box2D at the next step (the body teleports
    // instead of writing its old pose back; the collider's shape goes where it is now drawn, at
    // its new size).
    enum class Change { Move, Turn, Scale, Pose, TurnInTheWorld, MoveLocally, HandOver, PutUnder };
    const std::pair<const char*, Change> cases[] = {
        {"root moved", Change::Move},
        {"root turned", Change::Turn},
        {"root scaled", Change::Scale},
        {"root posed", Change::Pose},
        {"middle turned in the world", Change::TurnInTheWorld},
        {"middle moved locally", Change::MoveLocally},
        {"middle handed to another parent", Change::HandOver},
        {"root put under another", Change::PutUnder},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        SceneObject* root = Make("root");
        SceneObject* elsewhere = Make("elsewhere", {-5, 4});
        elsewhere->GetTransform().SetLocalScale({1.5f, 1.5f}); // a new parent rescales too
        SceneObject* middle = Make("middle", {2, 0}, root);
        SceneObject* limb = Make("limb", {3, 0}, middle);
        Body(limb, {.GravityScale = 0});
        limb->AddComponent<CircleCollider>(0.25f);
        SceneObject* wall = Make("wall", {2, 2}, middle);
        wall->AddComponent<BoxCollider>(Vec2{1, 1});
        Step(2);

        Transform& top = root->GetTransform();
        Transform& between = middle->GetTransform();
        switch (change) {
        case Change::Move:
            top.SetPosition({1, -2});
            break;
        case Change::Turn:
            top.SetLocalRotation(30);
            break;
        case Change::Scale:
            top.SetLocalScale({2, 2});
            break;
        case Change::Pose:
            top.SetPositionAndRotation({0, 3}, -45);
            break;
        case Change::TurnInTheWorld:
            between.SetRotation(90);
            break;
        case Change::MoveLocally:
            between.SetLocalPosition({0, 1});
            break;
        case Change::HandOver:
            between.SetParent(&elsewhere->GetTransform(), false);
            break;
        case Change::PutUnder:
            top.SetParent(&elsewhere->GetTransform(), false);
            break;
        }
        const Vec2 limbAt = limb->GetTransform().Position();
        Step();
        EXPECT_NEAR(limb->GetTransform().Position().x, limbAt.x, 1e-4f);
        EXPECT_NEAR(limb->GetTransform().Position().y, limbAt.y, 1e-4f);
        // Just inside the wall's corner, wherever and however large it is now.
        std::vector<Collider*> found;
        EXPECT_EQ(physics.OverlapPoint(wall->GetTransform().TransformPoint({0.45f, 0.45f}), found), 1);
        world.Destroy(root);
        world.Destroy(elsewhere);
        Step();
    }
}

TEST_F(PhysicsBody, ParentMovesBeforeChildWhenBothAreDynamic) {
    // Rag-doll parts nest; a parent written after its child would drag the child off its pose.
    // Nested from the start, or side by side for some steps first and nested later (a spear
    // sticking, a part carried), which must reorder the write-back.
    for (const bool nestLater : {false, true}) {
        SCOPED_TRACE(nestLater ? "nested later" : "nested from the start");
        SceneObject* arm = Make("arm", {1, 0});
        RigidBody* armBody = Body(arm, {.GravityScale = 0});
        arm->AddComponent<CircleCollider>(0.2f);
        SceneObject* torso = Make("torso", {0, 0});
        RigidBody* torsoBody = Body(torso, {.GravityScale = 0});
        torso->AddComponent<CircleCollider>(0.2f);
        if (nestLater) Step(3);
        arm->GetTransform().SetParent(&torso->GetTransform());
        torsoBody->SetVelocity({5, 0});
        armBody->SetVelocity({0, 5});

        Step(10);
        EXPECT_NEAR(torso->GetTransform().Position().x, 1, 1e-3f);
        EXPECT_NEAR(arm->GetTransform().Position().x, 1, 1e-3f);
        EXPECT_NEAR(arm->GetTransform().Position().y, 1, 1e-3f);
        world.Destroy(arm);
        world.Destroy(torso);
        Step();
    }
}

TEST_F(PhysicsBody, BodiesOfOneGroupPassThroughEachOtherAndRestOnTheRest) {
    // Two boxes made overlapping on a floor: pushed apart unless they share a group (the parts of
    // one rag-doll); either way they come to rest on the floor and sleep, and a force wakes them.
    struct Case {
        const char* Name;
        int GroupA, GroupB;
        bool Apart;
    };
    for (const Case& c : {Case{"no group", 0, 0, true}, Case{"other groups", 1, 2, true}, Case{"one group", 3, 3, false}}) {
        SCOPED_TRACE(c.Name);
        SceneObject* floor = Make("floor", {0, -1});
        floor->AddComponent<BoxCollider>(Vec2{20, 1});
        SceneObject* a = Make("a", {0, 0});
        RigidBody* bodyA = Body(a, {.Group = c.GroupA});
        a->AddComponent<BoxCollider>(Vec2{1, 1});
        SceneObject* b = Make("b", {0.5f, 0});
        RigidBody* bodyB = Body(b, {.Group = c.GroupB});
        b->AddComponent<BoxCollider>(Vec2{1, 1});

        Step(150);
        const float gap = b->GetTransform().Position().x - a->GetTransform().Position().x;
        if (c.Apart)
            EXPECT_GT(gap, 0.9f);
        else
            EXPECT_NEAR(gap, 0.5f, 1e-3f);
        EXPECT_NEAR(a->GetTransform().Position().y, 0, 0.02f) << "resting on the floor";
        EXPECT_FALSE(bodyA->IsAwake());
        EXPECT_FALSE(bodyB->IsAwake());
        bodyA->AddForce({0, 500});
        EXPECT_TRUE(bodyA->IsAwake());
        Step();
        EXPECT_GT(a->GetTransform().Position().y, 0.05f);
        for (SceneObject* o : {floor, a, b})
            world.Destroy(o);
        Step();
    }
}

TEST_F(PhysicsBody, KinematicBodyFollowsItsTransformWithVelocity) {
    SceneObject* part = Make("part", {0, 0});
    RigidBody* body = Body(part, {.Type = BodyType::Kinematic});
    part->AddComponent<CircleCollider>(0.3f, ColliderDef{.IsTrigger = true});
    part->AddComponent<Mover>(Vec2{0.05f, 0}, 3.0f);

    Step(30);
    // Velocity is what brings it to the transform each step: 0.05 m and 3 deg a step.
    EXPECT_NEAR(body->Velocity().x, 2.5f, 1e-3f);
    EXPECT_NEAR(body->AngularVelocity(), 150.0f, 1e-2f);
    // Gravity does not move it, and its transform is never written by physics.
    EXPECT_NEAR(part->GetTransform().Position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(part->GetTransform().Position().y, 0, 1e-6f);

    // A jump too long for a step is a teleport, not a burst of speed.
    part->GetTransform().SetPosition({50, 0});
    Step();
    EXPECT_NEAR(body->Velocity().x, 0, 1e-4f);
    std::vector<Collider*> found;
    EXPECT_EQ(physics.OverlapPoint({50.05f, 0}, found), 1);
}

struct TurnCase {
    const char* Name;
    float Start;
    float Target;
    float AngularDamping;
    bool AtOnce; // too far for one step: set on the transform straight away
};

class PhysicsTurnTo : public PhysicsFixture, public ::testing::WithParamInterface<TurnCase> {};

// A projectile turned to its flight every step must face the wanted way after the step without
// being placed by hand, which would re-insert it in the broadphase and snap its drawing.
TEST_P(PhysicsTurnTo, FacesTheTargetAfterOneStep) {
    const TurnCase& c = GetParam();
    SceneObject* o = Make("o", {0, 0});
    o->GetTransform().SetRotation(c.Start);
    RigidBody* body = Body(o, {.GravityScale = 0, .AngularDamping = c.AngularDamping});
    o->AddComponent<BoxCollider>(Vec2{2, 0.2f});
    body->SetVelocity({5, 0});
    Step();

    body->TurnTo(c.Target);
    const float from = c.AtOnce ? c.Target : c.Start;
    EXPECT_NEAR(std::remainder(o->GetTransform().Rotation() - from, 360.0f), 0, 1e-4f);
    Step();
    EXPECT_NEAR(std::remainder(o->GetTransform().Rotation() - c.Target, 360.0f), 0, 1e-3f);
    // Drawn turning over the step from where it was.
    EXPECT_NEAR(std::remainder(body->DrawRotation(0) - from, 360.0f), 0, 1e-3f);
    EXPECT_NEAR(o->GetTransform().Position().x, 0.2f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsCases, PhysicsTurnTo,
                         ::testing::Values(TurnCase{"Small", 10, 25, 0, false},
                                           TurnCase{"Damped", 10, -20, 5, false},
                                           TurnCase{"AcrossTheWrap", 170, -175, 0, false},
                                           TurnCase{"QuarterTurn", 0, 90, 0, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PhysicsBody, InterpolatedDrawPoseLiesBetweenLastTwoSteps) {
    SceneObject* o = Make("o", {0, 0});
    RigidBody* body = Body(o, {.GravityScale = 0});
    o->AddComponent<CircleCollider>(0.2f);
    body->SetVelocity({10, 0});
    body->SetAngularVelocity(100);
    SceneObject* stuck = Make("stuck", {1, 0}, o); // a spear stuck in the body

    Step(3);
    const float before = o->GetTransform().Position().x;
    Step();
    const float after = o->GetTransform().Position().x;
    ASSERT_NEAR(after - before, 0.2f, 1e-4f);

    EXPECT_NEAR(body->DrawPosition(0).x, before, 1e-5f);
    EXPECT_NEAR(body->DrawPosition(1).x, after, 1e-5f);
    EXPECT_NEAR(body->DrawPosition(0.25f).x, before + 0.05f, 1e-5f);
    EXPECT_NEAR(body->DrawRotation(0.5f), 7, 1e-3f); // halfway between 6 and 8 degrees

    // A carried child is drawn rigidly with the body's drawn pose.
    Vec2 p;
    float r = 0;
    ASSERT_TRUE(RigidBody::InterpolatedPose(*stuck, 0, p, r));
    EXPECT_NEAR(p.x, before + std::cos(6 * DEG_TO_RAD), 1e-4f);
    EXPECT_NEAR(p.y, std::sin(6 * DEG_TO_RAD), 1e-4f);
    EXPECT_NEAR(r, 6, 1e-3f);

    // Moved by hand since the step: drawn where it was put, not between stale poses.
    o->GetTransform().SetPosition({-3, 0});
    EXPECT_NEAR(body->DrawPosition(0.5f).x, -3, 1e-6f);

    SceneObject* loose = Make("loose", {2, 2});
    EXPECT_FALSE(RigidBody::InterpolatedPose(*loose, 0.5f, p, r));
}

TEST_F(PhysicsBody, DeactivatedBodyComesBackFreshWhereItsTransformIs) {
    // What a pool does with a thrown weapon.
    SceneObject* o = Make("spear", {0, 0});
    RigidBody* body = Body(o, {.GravityScale = 0});
    o->AddComponent<BoxCollider>(Vec2{1, 0.1f}, ColliderDef{.IsTrigger = true});
    body->AddForce({100, 0});
    Step(5);
    o->SetActive(false);
    EXPECT_FALSE(body->IsInWorld());
    o->GetTransform().SetPositionAndRotation({-4, 2}, 90);
    o->SetActive(true);
    ASSERT_TRUE(body->IsInWorld());
    EXPECT_NEAR(body->Velocity().x, 0, 1e-6f);
    Step();
    EXPECT_NEAR(o->GetTransform().Position().x, -4, 1e-5f);
    EXPECT_NEAR(o->GetTransform().Rotation(), 90, 1e-3f);
}

TEST_F(PhysicsBody, NotSimulatedBodyRidesWithItsParentAndResumesFromThere) {
    SceneObject* target = Make("target", {10, 0});
    SceneObject* spear = Make("spear", {0, 0});
    RigidBody* body = Body(spear, {.GravityScale = 0});
    spear->AddComponent<BoxCollider>(Vec2{1, 0.1f});
    body->SetVelocity({5, 0});
    Step(2);

    // Sticking: no simulation, child of what it struck.
    body->SetSimulated(false);
    spear->GetTransform().SetParent(&target->GetTransform());
    target->GetTransform().SetPosition({20, 3});
    Step(5);
    EXPECT_NEAR(spear->GetTransform().Position().x, 20 - 10 + 0.2f, 1e-4f);
    EXPECT_NEAR(spear->GetTransform().Position().y, 3, 1e-4f);

    spear->GetTransform().SetParent(nullptr);
    body->SetSimulated(true);
    Step(10);
    // Resumed from where the parent carried it, with the velocity it had.
    EXPECT_NEAR(spear->GetTransform().Position().x, 10.2f + 1, 1e-3f);
    EXPECT_NEAR(spear->GetTransform().Position().y, 3, 1e-4f);
}

TEST_F(PhysicsBody, WorldCreatedAfterComponentsAdoptsThem) {
    World other;
    SceneObject* o = other.CreateObject("early");
    o->GetTransform().SetPosition({0, 5});
    RigidBody* body = o->AddComponent<RigidBody>();
    o->AddComponent<CircleCollider>(0.5f);
    EXPECT_FALSE(body->IsInWorld()); // the fixture's physics world belongs to `world`
    {
        PhysicsWorld late;
        other.SetFixedStepper(&late);
        EXPECT_TRUE(body->IsInWorld());
        other.Frame(Clock::FIXED_STEP);
        EXPECT_LT(o->GetTransform().Position().y, 5);
        other.SetFixedStepper(nullptr);
    }
    // Its physics world went first: the components are left detached, not dangling.
    EXPECT_FALSE(body->IsInWorld());
}

} // namespace
