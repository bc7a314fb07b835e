#include "tests/engine/physics/physics_fixture.hpp"

#include <algorithm>

using namespace PhysicsTesting;

namespace {

int Count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

class PhysicsContacts : public PhysicsFixture {
protected:
    // A thrown weapon: dynamic, no gravity, trigger box.
    SceneObject* Spear(Vec2 at, Vec2 velocity, bool bullet = false) {
        SceneObject* o = Make("spear", at);
        o->SetTag("Weapon");
        RigidBody* body = Body(o, {.GravityScale = 0, .Bullet = bullet});
        o->AddComponent<BoxCollider>(Vec2{0.8f, 0.08f}, ColliderDef{.IsTrigger = true});
        o->AddComponent<ContactLog>(log);
        body->SetVelocity(velocity);
        return o;
    }
};

TEST_F(PhysicsContacts, WeaponTriggerMeetsAnimatedKinematicPartOnce) {
    // A living fighter's arm: kinematic, trigger capsule, moved by its transform every frame.
    SceneObject* arm = Make("arm", {4, 0});
    arm->SetTag("Arm");
    Body(arm, {.Type = BodyType::Kinematic});
    arm->AddComponent<CapsuleCollider>(Vec2{0, -0.4f}, Vec2{0, 0.4f}, 0.15f, ColliderDef{.IsTrigger = true});
    arm->AddComponent<Mover>(Vec2{-0.02f, 0});
    auto* armLog = arm->AddComponent<ContactLog>(log);
    SceneObject* spear = Spear({0, 0}, {8, 0});
    auto* spearLog = spear->GetComponent<ContactLog>();

    Frames(60);
    EXPECT_EQ(Count(log, "spear:enter:arm"), 1);
    EXPECT_EQ(Count(log, "arm:enter:spear"), 1);
    EXPECT_EQ(Count(log, "spear:exit:arm"), 1); // it flew on through
    EXPECT_EQ(Count(log, "arm:exit:spear"), 1);
    EXPECT_EQ(spearLog->LastEnter.Other->Object().Tag(), "Arm");
    EXPECT_EQ(armLog->LastEnter.Self->Object().Name(), "arm");
    EXPECT_GT(spearLog->LastEnter.Normal.x, 0.5f);            // from the spear towards the arm
    EXPECT_LT(spearLog->LastEnter.RelativeVelocity.x, -6.0f); // the arm comes at the spear
    EXPECT_NEAR(armLog->LastEnter.RelativeVelocity.x, -spearLog->LastEnter.RelativeVelocity.x, 1e-4f);
}

TEST_F(PhysicsContacts, ContactReachesColliderObjectAndBodyObjectOnce) {
    // The collider sits on a child of the body's object: both objects hear it, each once.
    SceneObject* fighter = Make("fighter", {3, 0});
    Body(fighter, {.Type = BodyType::Kinematic});
    fighter->AddComponent<ContactLog>(log);
    SceneObject* head = Make("head", {3, 1}, fighter);
    head->AddComponent<CircleCollider>(0.3f, ColliderDef{.IsTrigger = true});
    head->AddComponent<ContactLog>(log);
    Spear({0, 1}, {10, 0});

    Frames(30);
    EXPECT_EQ(Count(log, "head:enter:spear"), 1);
    EXPECT_EQ(Count(log, "fighter:enter:spear"), 1);
    EXPECT_EQ(Count(log, "spear:enter:head"), 1);
    EXPECT_EQ(log.size(), 6u) << "enter and exit for each of the three";
}

TEST_F(PhysicsContacts, SolidBodiesReportCollisionEnterWithManifoldNormal) {
    SceneObject* ground = Make("ground", {0, -1});
    ground->AddComponent<BoxCollider>(Vec2{10, 1}); // no body: implicit static
    ground->AddComponent<ContactLog>(log);
    SceneObject* ball = Make("ball", {0, 1});
    Body(ball);
    ball->AddComponent<CircleCollider>(0.25f);
    auto* ballLog = ball->AddComponent<ContactLog>(log);

    Frames(120);
    EXPECT_EQ(Count(log, "ball:collide:ground"), 1);
    EXPECT_EQ(Count(log, "ground:collide:ball"), 1);
    EXPECT_EQ(log.size(), 2u); // solid contacts have no exit callback
    EXPECT_NEAR(ballLog->LastEnter.Normal.y, -1, 1e-3f);
    EXPECT_NEAR(ballLog->LastEnter.Point.y, -0.5f, 0.05f);
    EXPECT_NEAR(ball->GetTransform().Position().y, -0.25f, 0.02f); // resting on it
}

TEST_F(PhysicsContacts, KinematicPairsMeetOnlyWithDetectNonDynamic) {
    for (bool detect : {false, true}) {
        SCOPED_TRACE(detect);
        log.clear();
        SceneObject* part = Make("part", {2, 0});
        Body(part, {.Type = BodyType::Kinematic});
        part->AddComponent<BoxCollider>(Vec2{0.5f, 1}, ColliderDef{.IsTrigger = true});
        part->AddComponent<ContactLog>(log);
        // A swordman's blade swung by animation across the part and away again.
        SceneObject* blade = Make("blade", {0, 0});
        Body(blade, {.Type = BodyType::Kinematic});
        blade->AddComponent<BoxCollider>(Vec2{1, 0.1f},
                                         ColliderDef{.IsTrigger = true, .DetectNonDynamic = detect});
        blade->AddComponent<ContactLog>(log);
        blade->AddComponent<Mover>(Vec2{0.05f, 0});

        Frames(120); // the blade goes from x = 0 to x = 6
        const std::vector<std::string> expected =
            detect ? std::vector<std::string>{"part:enter:blade", "blade:enter:part", "part:exit:blade",
                                              "blade:exit:part"}
                   : std::vector<std::string>{};
        EXPECT_EQ(log, expected);
        world.Destroy(part);
        world.Destroy(blade);
        Frames(1);
    }
}

TEST_F(PhysicsContacts, DetectNonDynamicHandsOverToBox2DWithoutRepeating) {
    // A part that dies mid-overlap turns dynamic: Box2D takes the pair over, nobody hears a
    // second enter or a spurious exit.
    SceneObject* part = Make("part", {0, 0});
    RigidBody* partBody = Body(part, {.Type = BodyType::Kinematic, .GravityScale = 0});
    part->AddComponent<CircleCollider>(0.5f, ColliderDef{.IsTrigger = true});
    part->AddComponent<ContactLog>(log);
    SceneObject* blade = Make("blade", {0.3f, 0});
    Body(blade, {.Type = BodyType::Kinematic});
    blade->AddComponent<BoxCollider>(Vec2{1, 0.1f}, ColliderDef{.IsTrigger = true, .DetectNonDynamic = true});
    blade->AddComponent<ContactLog>(log);

    Step(3);
    ASSERT_EQ(log, (std::vector<std::string>{"part:enter:blade", "blade:enter:part"}));
    partBody->SetType(BodyType::Dynamic);
    Step(5);
    partBody->SetType(BodyType::Kinematic);
    Step(5);
    EXPECT_EQ(log.size(), 2u);
    part->GetTransform().SetPosition({0, 1.5f}); // apart
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"part:enter:blade", "blade:enter:part", "part:exit:blade",
                                             "blade:exit:part"}));
}

TEST_F(PhysicsContacts, FastBulletTriggerDoesNotSkipAThinTarget) {
    // 100 m/s covers 2 m a step; the target is 0.2 m thick.
    for (bool bullet : {false, true}) {
        SCOPED_TRACE(bullet);
        log.clear();
        SceneObject* target = Make("target", {3.1f, 0});
        Body(target, {.Type = BodyType::Kinematic});
        target->AddComponent<BoxCollider>(Vec2{0.2f, 2}, ColliderDef{.IsTrigger = true});
        target->AddComponent<ContactLog>(log);
        SceneObject* spear = Spear({0, 0}, {100, 0}, bullet);
        Step(5);
        if (bullet) {
            EXPECT_EQ(log, (std::vector<std::string>{"target:enter:spear", "spear:enter:target",
                                                     "target:exit:spear", "spear:exit:target"}));
            // Where the front of the spear met the target's face.
            EXPECT_NEAR(spear->GetComponent<ContactLog>()->LastEnter.Point.x, 3.0f, 0.05f);
        } else {
            EXPECT_TRUE(log.empty()) << "Box2D alone steps over it; this is why bullets are swept";
        }
        world.Destroy(target);
        world.Destroy(spear);
        Step();
    }
}

TEST_F(PhysicsContacts, BulletMeetsWhatItPassesInOneStepInTheOrderAlongItsPath) {
    // Both targets lie within one 2 m step; the far one is made first.
    for (float x : {2.0f, 1.0f}) {
        SceneObject* target = Make(x > 1.5f ? "far" : "near", {x, 0});
        Body(target, {.Type = BodyType::Kinematic});
        target->AddComponent<BoxCollider>(Vec2{0.1f, 2}, ColliderDef{.IsTrigger = true});
    }
    Spear({0, 0}, {100, 0}, true);
    Step();
    std::vector<std::string> enters;
    for (const std::string& entry : log)
        if (entry.starts_with("spear:enter")) enters.push_back(entry);
    EXPECT_EQ(enters, (std::vector<std::string>{"spear:enter:near", "spear:enter:far"}));
}

TEST_F(PhysicsContacts, BulletMeetsWhatItTouchesOnlyMidStep) {
    // Apart at both ends of the one step, touching only in between: the sweep must not pass
    // these over for cheaper bounds than the time-of-impact search.
    struct Case {
        const char* Name;
        Vec2 Size; // a box; zero: a circle of radius 0.3
        Vec2 Offset;
        float Rotation;
        Vec2 Velocity;
        float Spin; // deg/s
        Vec2 Target;
    };
    const Case cases[] = {
        // Passes 0.55 m from a circle's centre halfway along a 2 m step, with 0.6 m of radii.
        {"passing", {}, {}, 0, {100, 0}, 0, {1, 0.55f}},
        // A 2 m rod turning from -40 to 40 degrees: only its tip, halfway, reaches the target,
        // which lies beyond the boxes of both end poses.
        {"swinging", {2, 0.05f}, {}, -40, {}, 4000, {0.9f, 0}},
        // A small piece 1 m out from the centre the body turns about, swung the same way: it
        // bows out 0.23 m past the straight line between its end poses.
        {"swung out", {0.1f, 0.1f}, {1, 0}, -40, {}, 4000, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        log.clear();
        SceneObject* target = Make("target", c.Target);
        Body(target, {.Type = BodyType::Kinematic});
        if (c.Size.x > 0)
            target->AddComponent<BoxCollider>(Vec2{0.1f, 0.1f}, ColliderDef{.IsTrigger = true});
        else
            target->AddComponent<CircleCollider>(0.3f, ColliderDef{.IsTrigger = true});
        SceneObject* bullet = Make("bullet");
        bullet->GetTransform().SetRotation(c.Rotation);
        // Massed by hand: it turns about its object's origin.
        RigidBody* body = Body(bullet, {.Mass = 1, .GravityScale = 0, .Bullet = true});
        const ColliderDef def{.IsTrigger = true, .Offset = c.Offset, .Density = 0};
        if (c.Size.x > 0)
            bullet->AddComponent<BoxCollider>(c.Size, def);
        else
            bullet->AddComponent<CircleCollider>(0.3f, def);
        bullet->AddComponent<ContactLog>(log);
        body->SetVelocity(c.Velocity);
        body->SetAngularVelocity(c.Spin);
        Step();
        EXPECT_EQ(Count(log, "bullet:enter:target"), 1);
        world.Destroy(target);
        world.Destroy(bullet);
        Step();
    }
}

TEST_F(PhysicsContacts, BulletMeetsAShapeGrownSinceItWasMade) {
    // The sweep's bounds are made with the fixtures: a reshaped collider must bring new ones.
    SceneObject* target = Make("target", {1, 0.55f});
    Body(target, {.Type = BodyType::Kinematic});
    auto* box = target->AddComponent<BoxCollider>(Vec2{0.1f, 0.1f}, ColliderDef{.IsTrigger = true});
    Step();
    box->SetSize({0.6f, 0.6f}); // its bottom edge now dips 0.05 m into the bullet's path
    SceneObject* bullet = Make("bullet");
    RigidBody* body = Body(bullet, {.Mass = 1, .GravityScale = 0, .Bullet = true});
    bullet->AddComponent<CircleCollider>(0.3f, ColliderDef{.IsTrigger = true, .Density = 0});
    bullet->AddComponent<ContactLog>(log);
    body->SetVelocity({100, 0});
    Step();
    EXPECT_EQ(Count(log, "bullet:enter:target"), 1);
}

TEST_F(PhysicsContacts, SetTriggerFalseTurnsATriggerSolid) {
    SceneObject* platform = Make("platform", {0, 0});
    auto* box = platform->AddComponent<BoxCollider>(Vec2{4, 0.5f}, ColliderDef{.IsTrigger = true});
    platform->AddComponent<ContactLog>(log);
    SceneObject* ball = Make("ball", {0, 2});
    Body(ball);
    ball->AddComponent<CircleCollider>(0.25f);
    ball->AddComponent<ContactLog>(log);

    Frames(60);
    EXPECT_LT(ball->GetTransform().Position().y, -1) << "a trigger lets it fall through";
    EXPECT_EQ(Count(log, "ball:enter:platform"), 1);

    ball->GetTransform().SetPosition({0, 2});
    box->SetTrigger(false);
    Frames(120);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f + 0.25f, 0.03f) << "now it rests on top";
    EXPECT_EQ(Count(log, "ball:collide:platform"), 1);
}

TEST_F(PhysicsContacts, LayersThatDoNotCollideNeverTouch) {
    physics.SetLayersCollide(3, 5, false);
    EXPECT_FALSE(physics.LayersCollide(5, 3));
    EXPECT_TRUE(physics.LayersCollide(3, 3));
    SceneObject* floor = Make("floor", {0, 0});
    floor->SetLayer(5);
    floor->AddComponent<BoxCollider>(Vec2{4, 0.5f});
    floor->AddComponent<ContactLog>(log);
    SceneObject* sensor = Make("sensor", {0, -2});
    sensor->SetLayer(5);
    sensor->AddComponent<BoxCollider>(Vec2{4, 0.5f}, ColliderDef{.IsTrigger = true});
    SceneObject* ball = Make("ball", {0, 1});
    ball->SetLayer(3);
    Body(ball);
    ball->AddComponent<CircleCollider>(0.25f);
    ball->AddComponent<ContactLog>(log);

    Frames(60);
    EXPECT_LT(ball->GetTransform().Position().y, -3);
    EXPECT_TRUE(log.empty());
    std::vector<Collider*> found;
    EXPECT_EQ(physics.OverlapPoint({0, 0}, found, ~(1u << 5)), 0);
    EXPECT_EQ(physics.OverlapPoint({0, 0}, found), 1);

    // Moving the ball to a colliding layer at run time takes effect at the next step.
    ball->GetTransform().SetPosition({0, 1});
    ball->SetLayer(4);
    Frames(60);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_EQ(Count(log, "ball:collide:floor"), 1);
}

// What a callback does to the world while the batch is being delivered, and how many enters the
// spear and the two targets then hear. Within a pair the older collider (a target) hears first.
enum class Reaction {
    DisableOwnCollider,
    DestroyOwnCollider,
    DestroyOwnObject,
    DeactivateOwnObject,
    DestroyOther,
    SwitchOwnBodyType,
    StickIntoOther,
    DisableOwnBodySimulation
};
struct ReactionCase {
    const char* Name;
    bool TargetReacts; // else the spear does
    Reaction What;
    int SpearEnters;
    int TargetEnters;
};

class PhysicsContactReactions : public PhysicsFixture, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(PhysicsContactReactions, ChangingTheWorldFromAContactCallbackIsSafe) {
    const ReactionCase& rc = GetParam();
    // Two targets the spear reaches in the same step, so its second contact waits in the batch.
    std::vector<ContactLog*> targetLogs;
    for (float y : {0.3f, -0.3f}) {
        SceneObject* t = Make(y > 0 ? "upper" : "lower", {2, y});
        Body(t, {.Type = BodyType::Kinematic});
        t->AddComponent<BoxCollider>(Vec2{0.4f, 0.4f}, ColliderDef{.IsTrigger = true});
        targetLogs.push_back(t->AddComponent<ContactLog>(log));
    }
    SceneObject* spear = world.CreateObject("spear");
    RigidBody* spearBody = Body(spear, {.GravityScale = 0});
    spear->AddComponent<BoxCollider>(Vec2{0.3f, 1.0f}, ColliderDef{.IsTrigger = true});
    auto* spearLog = spear->AddComponent<ContactLog>(log);
    spearBody->SetVelocity({10, 0});

    int reactions = 0;
    auto react = [&](const Contact& c) {
        if (reactions++ > 0) return;
        SceneObject& self = c.Self->Object();
        RigidBody* body = self.GetComponent<RigidBody>();
        switch (rc.What) {
        case Reaction::DisableOwnCollider:
            c.Self->SetEnabled(false);
            break;
        case Reaction::DestroyOwnCollider:
            world.Destroy(c.Self);
            break;
        case Reaction::DestroyOwnObject:
            world.Destroy(&self);
            break;
        case Reaction::DeactivateOwnObject:
            self.SetActive(false);
            break;
        case Reaction::DestroyOther:
            world.Destroy(&c.Other->Object());
            break;
        case Reaction::SwitchOwnBodyType:
            body->SetType(BodyType::Dynamic);
            break;
        case Reaction::StickIntoOther:
            c.Self->SetEnabled(false);
            body->SetSimulated(false);
            self.GetTransform().SetParent(&c.Other->GetTransform());
            break;
        case Reaction::DisableOwnBodySimulation:
            body->SetSimulated(false);
            break;
        }
    };
    if (rc.TargetReacts) {
        for (ContactLog* l : targetLogs)
            l->OnEnter = react;
    } else {
        spearLog->OnEnter = react;
    }

    Frames(40);
    ASSERT_EQ(reactions >= 1, rc.SpearEnters + rc.TargetEnters > 0);
    EXPECT_EQ(Count(log, "spear:enter:upper") + Count(log, "spear:enter:lower"), rc.SpearEnters);
    EXPECT_EQ(Count(log, "upper:enter:spear") + Count(log, "lower:enter:spear"), rc.TargetEnters);
    // Never an exit for a contact that was never entered, never two enters for one pair.
    for (const std::string n : {"upper", "lower"}) {
        EXPECT_LE(Count(log, "spear:exit:" + n), Count(log, "spear:enter:" + n));
        EXPECT_LE(Count(log, n + ":exit:spear"), Count(log, n + ":enter:spear"));
        EXPECT_LE(Count(log, n + ":enter:spear"), 1);
        EXPECT_LE(Count(log, "spear:enter:" + n), 1);
    }
}

// A collider switched off mid-batch leaves its later pairs unheard, but the side it met still
// hears the contact that happened; a destroyed one reads as absent to everybody after it.
INSTANTIATE_TEST_SUITE_P(
    PhysicsCases, PhysicsContactReactions,
    ::testing::Values(ReactionCase{"SpearDisablesCollider", false, Reaction::DisableOwnCollider, 1, 1},
                      ReactionCase{"SpearDestroysCollider", false, Reaction::DestroyOwnCollider, 1, 1},
                      ReactionCase{"SpearDestroysItself", false, Reaction::DestroyOwnObject, 1, 1},
                      ReactionCase{"SpearDeactivates", false, Reaction::DeactivateOwnObject, 1, 1},
                      ReactionCase{"SpearDestroysTarget", false, Reaction::DestroyOther, 2, 2},
                      ReactionCase{"SpearSticks", false, Reaction::StickIntoOther, 1, 1},
                      ReactionCase{"SpearStopsSimulating", false, Reaction::DisableOwnBodySimulation, 2, 2},
                      ReactionCase{"TargetDisablesCollider", true, Reaction::DisableOwnCollider, 2, 2},
                      ReactionCase{"TargetDestroysItself", true, Reaction::DestroyOwnObject, 1, 2},
                      ReactionCase{"TargetDestroysSpear", true, Reaction::DestroyOther, 0, 1},
                      ReactionCase{"TargetPoolsSpear", true, Reaction::DeactivateOwnObject, 2, 2},
                      ReactionCase{"TargetDies", true, Reaction::SwitchOwnBodyType, 2, 2}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PhysicsContacts, ReshapingOrRetypingWhileOverlappingReportsNothingNew) {
    // A dynamic area, so that Box2D keeps a contact with the spear whatever the spear's type.
    SceneObject* area = Make("area", {0, 0});
    Body(area, {.GravityScale = 0});
    area->AddComponent<CircleCollider>(1.0f, ColliderDef{.IsTrigger = true});
    area->AddComponent<ContactLog>(log);
    SceneObject* spear = Spear({0, 0}, {0, 0});
    RigidBody* body = spear->GetComponent<RigidBody>();
    Step(2);
    ASSERT_EQ(log.size(), 2u);

    spear->GetTransform().SetLocalScale({1.5f, 1.5f}); // a growing weapon
    Step(2);
    EXPECT_EQ(log.size(), 2u) << "scale";
    body->SetType(BodyType::Kinematic);
    Step(2);
    EXPECT_EQ(log.size(), 2u) << "kinematic";
    body->SetType(BodyType::Dynamic);
    Step(2);
    EXPECT_EQ(log.size(), 2u) << "dynamic";
    spear->GetComponent<BoxCollider>()->SetSize({0.5f, 0.1f});
    Step(2);
    EXPECT_EQ(log.size(), 2u) << "size";
}

TEST_F(PhysicsContacts, GrowingColliderReachesWhatItDidNotTouch) {
    SceneObject* target = Make("target", {1.0f, 0});
    target->AddComponent<CircleCollider>(0.2f, ColliderDef{.IsTrigger = true});
    target->AddComponent<ContactLog>(log);
    SceneObject* spear = Spear({0, 0}, {0, 0});
    Step(2);
    EXPECT_TRUE(log.empty());
    spear->GetTransform().SetLocalScale({2, 2}); // 1.6 m long now: reaches x = 0.8
    Step(2);
    EXPECT_EQ(Count(log, "spear:enter:target"), 1);
}

} // namespace
