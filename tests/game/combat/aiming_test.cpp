#include "engine/core/scene_object.hpp"
#include "engine/input/pointer.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/line_controller.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_role.hpp"
#include "game/combat/trajectory.hpp"
#include "game/content/layouts.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_names.hpp"
#include "tests/support/arena_fixture.hpp"
#include "tests/support/trace_capture.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

using Engine::Vec2;
using Valdrin::Control::PlayerController;
namespace GameConst = Valdrin::Utilities::GameConst;

namespace {

class AimingTest : public Valdrin::Testing::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        _controller = ThePlayer()->GetComponent<PlayerController>();
        _origin = ThePlayer()->GetTransform().Position() + Vec2{6, 6};
    }
    // The launch angles of the throws traced since the last call.
    std::vector<float> Throws() {
        std::vector<float> angles;
        const std::vector<nlohmann::json> throws = _trace.Events("throw");
        for (size_t i = _throwsRead; i < throws.size(); ++i) angles.push_back(throws[i]["angle"].get<float>());
        _throwsRead = throws.size();
        return angles;
    }
    void Pointer(Engine::PointerEventType type, Vec2 world) {
        Engine::Pointer::Shared().Queue({type, Engine::Camera::Main()->WorldToScreen(world)});
    }
    // Touches at the origin, drags by `drag` world units over `frames` frames, and holds.
    void Drag(Vec2 drag, int frames = 12) {
        Pointer(Engine::PointerEventType::Down, _origin);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            Pointer(Engine::PointerEventType::Move, _origin + drag * (static_cast<float>(i) / frames));
            Frames(1);
        }
    }
    void Release(Vec2 drag) {
        Pointer(Engine::PointerEventType::Up, _origin + drag);
        Frames(1);
    }
    int SpearsOut() { return Engine::PoolManager::Current()->Get(GameConst::WEAPON_POOL).SpawnedCount(); }

    PlayerController* _controller = nullptr;
    Vec2 _origin;
    Valdrin::Testing::TraceCapture _trace;
    size_t _throwsRead = 0;
};

} // namespace

TEST_F(AimingTest, DeadZoneThrowsNothing) {
    int before = SpearsOut();
    // This stops 0.001 short of the minimum distance. The force of -1 expected next stands for no
    // throw being prepared.
    Drag({-GameConst::MINIMUM_DISTANCE_TO_SHOOT + 1e-3f, 0});
    EXPECT_FLOAT_EQ(_controller->CurrentForce(), -1);
    EXPECT_FALSE(ThePlayer()->Line->Object().ActiveSelf()) << "no line inside the dead zone";
    Release({-0.34f, 0});
    Frames(30);
    EXPECT_EQ(SpearsOut(), before);

    // Out of the dead zone and back in before letting go: still nothing.
    Drag({-3, -1});
    Drag({-0.1f, 0}, 1);
    Release({-0.1f, 0});
    Frames(30);
    EXPECT_EQ(SpearsOut(), before);
}

// The line's colour reads the power: the share of the pull that sets it, from the layout file's
// weak colour to its full one.
TEST_F(AimingTest, ForceGrowsWithTheDragAndIsClampedAndTheLineReadsIt) {
    struct Case {
        float length, force, share;
    };
    const Case cases[] = {{0.35f + 1, 900, 0.25f}, {0.35f + 4, 1500, 1}, {10, 1500, 1}, {0.35f + 2, 1100, 0.5f}};
    Valdrin::Control::LineController* line = ThePlayer()->Line.Get();
    const auto& aim = Valdrin::Content::Layouts().Screen("aim");
    const Engine::Color weak = aim["Power.Weak"].Tint, full = aim["Power.Full"].Tint;
    ASSERT_FALSE(weak == full);
    for (const Case& c : cases) {
        Drag({-c.length, 0});
        EXPECT_NEAR(_controller->CurrentForce(), c.force, 0.5f) << c.length;
        EXPECT_NEAR(line->Power(), c.share, 1e-4f) << c.length;
        const Engine::Color dot = line->pointTransArray.front()->GetComponent<Engine::ShapeRenderer>()->Fill;
        const Engine::Color want = Engine::Color::Lerp(weak, full, c.share);
        EXPECT_NEAR(dot.g, want.g, 1) << c.length;
        EXPECT_NEAR(dot.b, want.b, 1) << c.length;
        Pointer(Engine::PointerEventType::Up, _origin);
        Frames(40);
    }
}

TEST_F(AimingTest, AFlickWhosePressAndFirstMoveShareAFrameKeepsItsTouchDownPoint) {
    // The same drag, its first move in the press's frame or in the next one.
    for (bool sameFrame : {false, true}) {
        // If the first move were mistaken for the touch point, the drag would be {-2, 1}: an angle
        // of about -26.6 and a force near 1077, instead of the expected 0 and 1230.
        Pointer(Engine::PointerEventType::Down, _origin);
        if (!sameFrame) Frames(1);
        Pointer(Engine::PointerEventType::Move, _origin + Vec2{-1, -1});
        Frames(1);
        Pointer(Engine::PointerEventType::Move, _origin + Vec2{-3, 0});
        Frames(1);
        EXPECT_NEAR(_controller->CurrentForce(), 700 + (3 - 0.35f) * 200, 0.5f) << "same frame: " << sameFrame;
        EXPECT_NEAR(_controller->Angle(), 0, 0.01f) << "same frame: " << sameFrame;
        Release({-3, 0});
        Frames(40);
    }
}

TEST_F(AimingTest, PullingBackLeftAimsRight) {
    struct Case {
        Vec2 drag;
        float angle;
    };
    // The angle follows the slope y / x of the drag, so {-3, -3} and {3, 3} both give 45. With
    // {-3, 1.5} the slope is -0.5, which gives -26.565. These are the controller's angles, before
    // the arm's limits apply to a spear.
    const Case cases[] = {{{-3, 0}, 0}, {{-3, -3}, 45}, {{3, 3}, 45}, {{-3, 1.5f}, -26.565f}};
    for (const Case& c : cases) {
        Drag(c.drag);
        EXPECT_NEAR(_controller->Angle(), c.angle, 0.01f) << c.drag.x << "," << c.drag.y;
        Release(c.drag);
        Frames(40);
    }
}

TEST_F(AimingTest, LineWaitsAnEighthOfASecondAndAThrowLocksInputBriefly) {
    Drag({-3, -2}, 6); // 6 frames = 0.1 s
    EXPECT_FALSE(ThePlayer()->Line->Object().ActiveSelf());
    // The press and six moves took 7 frames, about 0.117 s, just under the eighth of a second.
    // Four more bring it to 11 frames, about 0.183 s.
    Frames(4);
    EXPECT_TRUE(ThePlayer()->Line->Object().ActiveSelf());
    int before = SpearsOut();
    Release({-3, -2});
    // A new touch within 0.1 s of the throw is ignored.
    Drag({-2, 0}, 3);
    EXPECT_LT(_controller->CurrentForce(), 0.1f + 1500) << "still the last throw's state";
    Release({-2, 0});
    Frames(30);
    EXPECT_EQ(SpearsOut(), before + 1) << "one throw, the locked one ignored";
}

TEST_F(AimingTest, TheDottedLineIsTheSpearsFlight) {
    // A throw high above everything, so nothing interrupts the flight.
    Engine::SceneObject* hand = ThePlayer()->WeaponTrans.Get();
    // Detached from its parent, the hand keeps the pose set here whatever the body does, so the
    // line and the spear share one start point and direction.
    hand->GetTransform().SetParent(nullptr);
    hand->GetTransform().SetPositionAndRotation({-28, 2}, 50);
    const float force = 1500;
    std::vector<Engine::Vec3> line;
    Valdrin::Control::ComputeTrajectory(hand->GetTransform().Position(), Engine::RotateDegrees({1, 0}, 50), force, 700,
                                        -9.81f, line);
    ASSERT_EQ(line.size(), 10u);
    Engine::SceneObject* spear = Throw(0, hand->GetTransform().Position(), Engine::RotateDegrees({1, 0}, 50), force,
                                       ThePlayer());
    // Sample the flight at every physics step; line point k is the flight at k * sqrt(0.02) s.
    std::vector<Vec2> path{spear->GetTransform().Position()};
    // 75 steps cover 1.5 s. The last line point lies at about 1.414 s, between samples 70 and 71,
    // so reading path[i + 1] below stays in range.
    for (int step = 0; step < 75; ++step) {
        _world->Frame(0.02f);
        path.push_back(spear->GetTransform().Position());
    }
    for (size_t k = 1; k <= line.size(); ++k) {
        // Time is turned into a step index. For k = 1 that is 0.1414 / 0.02 = 7.07, so the
        // position is taken 7% of the way from path[7] to path[8]. Index 0 is the start, before
        // any step.
        float t = static_cast<float>(k) * std::sqrt(0.02f) / 0.02f;
        auto i = static_cast<size_t>(t);
        Vec2 at = Vec2::Lerp(path[i], path[i + 1], t - static_cast<float>(i));
        EXPECT_NEAR(at.x, line[k - 1].x, 0.25f) << "point " << k;
        EXPECT_NEAR(at.y, line[k - 1].y, 0.25f) << "point " << k;
    }
}

TEST_F(AimingTest, EveryTakenFlickThrowsOnceWhateverTheIntervalToTheNext) {
    // Two quick flicks aimed apart; the second starts `gap` frames after the first one's release.
    // Input stays locked until the first spear has left: a flick inside that window is not taken
    // up at all, and it never costs the first spear.
    struct Case {
        int gap;
        int throws;
    };
    // At 60 frames a second, a second press 11 frames (about 0.18 s) after the release is still
    // ignored, and one after 18 frames (0.3 s) is taken.
    const Case cases[] = {{1, 1}, {4, 1}, {7, 1}, {9, 1}, {11, 1}, {18, 2}, {30, 2}};
    const Vec2 first{-3, -1}, second{-3, -3};
    const float firstAngle = std::atan2(1.0f, 3.0f) * Engine::RAD_TO_DEG, secondAngle = 45;
    auto flick = [this](Vec2 drag) {
        Pointer(Engine::PointerEventType::Down, _origin);
        Frames(1);
        Pointer(Engine::PointerEventType::Move, _origin + drag * 0.5f);
        Frames(1);
        Pointer(Engine::PointerEventType::Move, _origin + drag);
        Frames(1);
        Release(drag);
    };
    Throws();
    for (const Case& c : cases) {
        flick(first);
        // The release inside flick already ran one frame, hence the minus one: a gap of 1 adds no
        // frame at all.
        Frames(c.gap - 1);
        flick(second);
        // Long enough for the last spear to leave and the input lock to end, so that cases do not
        // affect each other.
        Frames(60);
        const std::vector<float> thrown = Throws();
        // Must be fatal, because the lines below index into the list.
        ASSERT_EQ(thrown.size(), static_cast<size_t>(c.throws)) << "gap " << c.gap;
        EXPECT_NEAR(thrown[0], firstAngle, 0.01f) << "gap " << c.gap << ": the first flick's spear";
        if (c.throws == 2) {
            EXPECT_NEAR(thrown[1], secondAngle, 0.01f) << "gap " << c.gap;
        }
    }
}

TEST_F(AimingTest, TheSpearLeavesAlongTheDragAtAnyFrameRateWithinTheArmsLimits) {
    // The target stands through every throw: a kill shakes the camera, and the drag with it.
    ASSERT_NE(TheDummy(), nullptr);
    TheDummy()->IsInvulnerable = true;
    struct Case {
        Vec2 drag;
        float angle;
    };
    // The first three angles are the drag's own, such as atan(1 / 3) = 18.435. Unlimited, the last
    // two would be about -18.4 and 71.6, and the arm holds them to 5 and 60.
    const Case cases[] = {
        {{-3, -1}, 18.435f}, {{-3, -3}, 45}, {{-3, -1.9f}, 32.347f},
        {{-3, 1}, 5},   // aimed below the arm's lowest: its limit
        {{-1, -3}, 60}, // aimed above its highest
    };
    const std::vector<std::vector<float>> frameLengths = {
        {1 / 30.0f}, {1 / 60.0f}, {1 / 120.0f}, {1 / 144.0f}, {0.007f, 0.016f, 0.033f, 0.012f}, {0.021f, 0.005f}};
    for (const auto& lengths : frameLengths) {
        size_t next = 0;
        // The index into the frame lengths lives outside the lambda, so an uneven sequence carries
        // on across calls instead of restarting. Time runs for at least s seconds and may
        // overshoot by part of a frame: 0.02 s takes one frame at 1/30 s but three at 1/120 s.
        auto seconds = [&](float s) {
            for (float t = 0; t < s;) {
                const float dt = lengths[next++ % lengths.size()];
                _world->Frame(dt);
                t += dt;
            }
        };
        Throws();
        for (const Case& c : cases) {
            Pointer(Engine::PointerEventType::Down, _origin);
            seconds(0.02f);
            Pointer(Engine::PointerEventType::Move, _origin + c.drag * 0.5f);
            seconds(0.02f);
            Pointer(Engine::PointerEventType::Move, _origin + c.drag);
            seconds(0.05f);
            Pointer(Engine::PointerEventType::Up, _origin + c.drag);
            // Leaves time for the spear to go and the input lock to end before the next drag.
            seconds(0.7f);
        }
        const std::vector<float> thrown = Throws();
        // One throw for each drag, in order, is what lets index i pair an angle with its case
        // below.
        ASSERT_EQ(thrown.size(), std::size(cases)) << "frames of " << lengths[0] << " s";
        for (size_t i = 0; i < thrown.size(); ++i)
            EXPECT_NEAR(thrown[i], cases[i].angle, 0.01f) << "frames of " << lengths[0] << " s, drag " << i;
    }
}
