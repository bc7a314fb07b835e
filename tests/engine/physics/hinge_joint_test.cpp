/*
 * Checks that a hinge keeps two bodies pinned at one point through swings, switching off, body
 * type changes, any order of adding parts, and the loss of a body. Outside the template test,
 * Build makes a torso and an arm that share a pivot at (0, 4.5) in the world; the tests then step
 * the physics and read the gap at the pivot and the joint's angle. Build has to run before
 * PivotGap, because the pointers it reads are null until then.
 */
#include "tests/engine/physics/physics_fixture.hpp"

#include <algorithm>
#include <cmath>

using namespace PhysicsTesting;

namespace {

// A kinematic torso with an arm hanging from a hinge at the arm's top end.
class PhysicsHinge : public PhysicsFixture {
protected:
    // In the arm's own space: half of the 0.8 box height, so the pivot is the middle of the top
    // edge.
    static constexpr Vec2 ANCHOR{0, 0.4f};

    void Build(bool limits, BodyType torsoType = BodyType::Kinematic) {
        torso = Make("torso", {0, 5});
        torsoBody = Body(torso, {.Type = torsoType});
        torso->AddComponent<BoxCollider>(Vec2{0.5f, 1});
        arm = Make("arm", {0, 4.1f}, torso);
        armBody = Body(arm);
        arm->AddComponent<BoxCollider>(Vec2{0.2f, 0.8f});
        // The torso's end of the pivot is not given, so the joint takes it from the current pose:
        // the arm's top is at 4.1 + 0.4 = 4.5, which is 0.5 below the torso's centre at 5.
        joint = arm->AddComponent<HingeJoint>(HingeJointDef{.ConnectedBody = torsoBody,
                                                            .Anchor = ANCHOR,
                                                            .UseLimits = limits,
                                                            .LowerAngle = -30,
                                                            .UpperAngle = 30});
    }

    // How far apart the two bodies' ends of the hinge are.
    float PivotGap() const {
        const Transform& at = arm->GetTransform();
        const Transform& tt = torso->GetTransform();
        const Vec2 onArm = at.TransformPoint(ANCHOR);
        // The connected anchor is turned and shifted but not scaled, so this holds for a torso of
        // scale 1.
        const Vec2 onTorso = tt.Position() + RotateDegrees(joint->ConnectedAnchor(), tt.Rotation());
        return Vec2::Distance(onArm, onTorso);
    }

    SceneObject* torso = nullptr;
    SceneObject* arm = nullptr;
    RigidBody* torsoBody = nullptr;
    RigidBody* armBody = nullptr;
    HingeJoint* joint = nullptr;
};

TEST_F(PhysicsHinge, HoldsTheBodiesTogetherAndLimitsTheSwing) {
    for (bool limits : {true, false}) {
        SCOPED_TRACE(limits);
        Build(limits);
        ASSERT_TRUE(joint->IsConnected());
        EXPECT_NEAR(joint->ConnectedAnchor().x, 0, 1e-5f);
        EXPECT_NEAR(joint->ConnectedAnchor().y, -0.5f, 1e-5f);
        armBody->SetVelocity({12, 0}); // enough to swing far past 30 degrees
        float widest = 0;
        float worstGap = 0;
        for (int i = 0; i < 100; ++i) {
            // The extremes are kept over all 100 steps, since a swing past the limit or a pivot
            // pulled apart could look right again by the end.
            Step();
            widest = std::max(widest, std::abs(joint->JointAngle()));
            worstGap = std::max(worstGap, PivotGap());
        }
        EXPECT_LT(worstGap, 0.02f);
        if (limits) {
            EXPECT_NEAR(widest, 30, 1.5f);
        } else {
            EXPECT_GT(widest, 90);
        }
        // Build overwrites the pointers, so this pair has to go before the second pass.
        world.Destroy(torso);
        Step();
    }
}

TEST_F(PhysicsHinge, DisabledLetsGoAndReenabledPullsBackToTheStoredPivot) {
    Build(true);
    Step(10);
    const Vec2 storedConnected = joint->ConnectedAnchor();

    joint->SetJointEnabled(false);
    EXPECT_FALSE(joint->IsConnected());
    Step(50);
    // Fifty steps are one second, a fall of about 5 m, while the kinematic torso stays put.
    EXPECT_GT(PivotGap(), 3) << "the arm fell free";

    joint->SetJointEnabled(true);
    ASSERT_TRUE(joint->IsConnected());
    // Exact equality shows the pivot was not taken afresh from the fallen arm; a fresh one would
    // close the gap by itself, and the check below would pass without any pull.
    EXPECT_EQ(joint->ConnectedAnchor(), storedConnected);
    Step(100);
    EXPECT_LT(PivotGap(), 0.02f);
    EXPECT_LE(std::abs(joint->JointAngle()), 31);
}

TEST_F(PhysicsHinge, SurvivesBodyTypeSwitchesBothWays) {
    Build(true);
    armBody->SetType(BodyType::Kinematic); // alive: every part follows the animation
    Step(5);
    ASSERT_TRUE(joint->IsConnected());

    // Death: every part turns dynamic and the rag-doll falls as one.
    torsoBody->SetType(BodyType::Dynamic);
    // Until this line a dynamic torso is joined to a kinematic arm, so the joint goes through
    // mixed types too.
    armBody->SetType(BodyType::Dynamic);
    EXPECT_TRUE(joint->IsConnected());
    Step(50);
    EXPECT_LT(torso->GetTransform().Position().y, 2);
    EXPECT_LT(PivotGap(), 0.02f);

    torsoBody->SetType(BodyType::Kinematic);
    armBody->SetType(BodyType::Kinematic);
    Step(2);
    EXPECT_TRUE(joint->IsConnected());
}

TEST_F(PhysicsHinge, ConnectsWhateverOrderATemplateAddsItsParts) {
    // The joint is added before either body, the connected body after the arm.
    Template doll{"Doll", [](SceneObject& root) {
                      SceneObject* arm = root.GetWorld().CreateObject("arm", &root);
                      arm->GetTransform().SetLocalPosition({0, -0.9f});
                      auto* joint = arm->AddComponent<HingeJoint>(HingeJointDef{.Anchor = {0, 0.4f}});
                      arm->AddComponent<RigidBody>();
                      arm->AddComponent<BoxCollider>(Vec2{0.2f, 0.8f});
                      auto* body = root.AddComponent<RigidBody>(RigidBodyDef{.Type = BodyType::Kinematic});
                      root.AddComponent<BoxCollider>(Vec2{0.5f, 1});
                      joint->SetConnectedBody(body);
                  }};
    SceneObject* root = world.Instantiate(doll, {3, 5});
    auto* joint = root->GetTransform().Find("arm")->Object().GetComponent<HingeJoint>();
    ASSERT_TRUE(joint->IsConnected());
    // The pivot was taken from where the template placed the parts, at (3, 4.5).
    EXPECT_NEAR(joint->ConnectedAnchor().y, -0.5f, 1e-5f);
    Step(50);
    // The arm hangs straight below its pivot, so gravity has no lever to swing it sideways.
    EXPECT_NEAR(root->GetTransform().Find("arm")->Position().x, 3, 0.01f);
}

TEST_F(PhysicsHinge, LosingTheConnectedBodyDropsTheJointSafely) {
    Build(false, BodyType::Dynamic);
    torsoBody->SetGravityScale(0);
    Step(5);
    torsoBody->SetEnabled(false); // the torso's body leaves the world
    EXPECT_FALSE(joint->IsConnected());
    Step(5);
    torsoBody->SetEnabled(true); // and comes back: the joint is made again by itself
    EXPECT_TRUE(joint->IsConnected());

    // Unparented first, so that the arm outlives the torso and can still be checked.
    arm->GetTransform().SetParent(nullptr);
    world.Destroy(torso);
    // Read before any step: the reference must be empty as soon as the torso is destroyed.
    EXPECT_FALSE(joint->ConnectedBody());
    Step(5);
    EXPECT_FALSE(joint->IsConnected());
    EXPECT_LT(arm->GetTransform().Position().y, 4);
}

} // namespace
