/*
 * Checks that a particle burst fires, moves, ends and draws its particles as its settings ask.
 * Settings and Place give most tests a burst that has already fired, because activating its object
 * fires it; the tests then step the world frame by frame and look at the live particles. The
 * flight tests work out the expected motion on their own and compare. A burst's random numbers
 * follow the seed of the run, so a test that compares runs must seed before it places the burst.
 * The last test checks that visual effects leave the shared random source untouched.
 */
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/render_target.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

constexpr float DT = 1.0f / 60;

ParticleBurstSettings Settings(int count) {
    ParticleBurstSettings s;
    s.Count = count;
    s.LifetimeMin = 0.5f;
    s.LifetimeMax = 1.0f;
    s.SpeedMin = 2;
    s.SpeedMax = 4;
    return s;
}

// The object is off while its transform and component are set up, so the burst fires at the final
// SetActive(true) with position and rotation already in place. Moving the object only after that
// would leave the particles starting at the old spot.
ParticleBurst* Place(World& world, const ParticleBurstSettings& s, Vec2 position = {}, float rotation = 0) {
    SceneObject* o = world.CreateObject("Burst");
    o->SetActive(false);
    o->GetTransform().SetPositionAndRotation(position, rotation);
    auto* burst = o->AddComponent<ParticleBurst>(s);
    o->SetActive(true);
    return burst;
}

TEST(ParticleBurst, FiresItsWholeCountAlongTheObjectsDirection) {
    World world;
    Random::SeedRun(7);
    ParticleBurstSettings s = Settings(16);
    s.Direction = 0;
    s.Spread = 40;
    // Rotated a quarter turn: "right" of the object is world up.
    ParticleBurst* burst = Place(world, s, {3, -1}, 90);
    ASSERT_EQ(burst->Particles().size(), 16u);
    for (const auto& p : burst->Particles()) {
        EXPECT_EQ(p.Position, (Vec2{3, -1}));
        float speed = p.Velocity.Length();
        EXPECT_GE(speed, 2 - 1e-4f);
        EXPECT_LE(speed, 4 + 1e-4f);
        float angle = std::atan2(p.Velocity.y, p.Velocity.x) * RAD_TO_DEG;
        // A spread of 40 reaches 20 degrees to either side of the direction, here 0 plus the
        // object's 90, so angles run from 70 to 110, with 0.01 for rounding.
        EXPECT_NEAR(angle, 90, 20.01f);
        EXPECT_GE(p.Lifetime, 0.5f);
        EXPECT_LE(p.Lifetime, 1.0f);
    }
}

TEST(ParticleBurst, DiesAfterItsLongestLifetime) {
    World world;
    ParticleBurst* burst = Place(world, Settings(10));
    float longest = 0;
    for (const auto& p : burst->Particles())
        longest = std::max(longest, p.Lifetime);
    float t = 0;
    // Stops one frame short of the longest lifetime; the millisecond keeps float rounding from
    // stepping past it. With a longest life of 0.9 the loop runs 53 frames to 0.883, where the
    // burst must still live, and the two frames after it reach 0.917, where it must be over.
    while (t + DT < longest - 1e-3f) {
        world.Frame(DT);
        t += DT;
    }
    EXPECT_TRUE(burst->IsAlive());
    world.Frame(DT);
    world.Frame(DT);
    EXPECT_FALSE(burst->IsAlive());
    EXPECT_TRUE(burst->Particles().empty());
}

TEST(ParticleBurst, EmissionOverADurationTrickles) {
    World world;
    ParticleBurstSettings s = Settings(10);
    s.EmitDuration = 0.5f;
    // Ten particles over half a second is one about every 0.05 s, which is also how long each
    // lives, so only a few are ever alive together and the peak stays below ten.
    s.LifetimeMin = s.LifetimeMax = 0.05f;
    ParticleBurst* burst = Place(world, s);
    EXPECT_EQ(burst->Particles().size(), 1u) << "the first leaves at once";
    int most = 0;
    for (float t = 0; t < 0.4f; t += DT) {
        world.Frame(DT);
        most = std::max(most, static_cast<int>(burst->Particles().size()));
        // Short-lived particles die while more are still to come: the burst is not over.
        EXPECT_TRUE(burst->IsAlive());
    }
    EXPECT_LT(most, 10);
    // One more second covers the rest of the emission and the last particle's life.
    for (int i = 0; i < 60; ++i)
        world.Frame(DT);
    EXPECT_FALSE(burst->IsAlive());
}

TEST(ParticleBurst, GravityAndDragShapeTheFlight) {
    struct Case {
        const char* Name;
        float Gravity;
        float Drag;
    };
    const Case cases[] = {{"free", 0, 0}, {"gravity", 9.81f, 0}, {"drag", 0, 3}, {"both", 5, 1}};
    const float seconds = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        ParticleBurstSettings s = Settings(1);
        s.SpeedMin = s.SpeedMax = 4;
        s.Direction = 0;
        s.Spread = 0;
        s.Gravity = c.Gravity;
        s.Drag = c.Drag;
        ParticleBurst* burst = Place(world, s);
        // Rounded, not truncated: 0.25 divided by a float sixtieth may land just under 15, and a
        // cast alone would then run 14 frames.
        int frames = static_cast<int>(std::lround(seconds / DT));
        for (int i = 0; i < frames; ++i)
            world.Frame(DT);
        // The closed form of v' = -g - drag * v, from v(0) = (4, 0).
        const float t = static_cast<float>(frames) * DT;
        const float decay = std::exp(-c.Drag * t);
        // Without drag the general formula would divide by zero, so that case falls back to -g *
        // t. For "both", t = 0.25 gives a decay of 0.779 and a fall of -5 * 0.221 = -1.106;
        // stepping frame by frame gives about -1.097, which is why the checks allow 0.05.
        Vec2 expected{4 * decay, c.Drag > 0 ? -c.Gravity / c.Drag * (1 - decay) : -c.Gravity * t};
        Vec2 v = burst->Particles()[0].Velocity;
        EXPECT_NEAR(v.x, expected.x, 0.05f);
        EXPECT_NEAR(v.y, expected.y, 0.05f);
    }
}

// The slowing of a frame is kept between frames, and both coordinates are stepped together:
// the flight must still follow each new frame time and drag, step for step as Vec2 sums do.
TEST(ParticleBurst, FlightFollowsEachFramesTimeAndDragExactly) {
    World world;
    ParticleBurstSettings s = Settings(5);
    // Ten seconds outlasts the few frames below, so no particle dies and index i means the same
    // particle in both lists.
    s.LifetimeMin = s.LifetimeMax = 10;
    s.Gravity = 9.81f;
    s.Drag = 3;
    ParticleBurst* burst = Place(world, s);
    std::vector<ParticleBurst::Particle> expected(burst->Particles().begin(), burst->Particles().end());
    // The first two frames are alike, then the frame time changes, then the drag, then the drag
    // goes to zero. A slowing factor kept from an earlier frame would show up at the first change
    // it missed.
    for (auto [frame, drag] : {std::pair{DT, 3.0f}, {DT, 3.0f}, {2 * DT, 3.0f}, {2 * DT, 1.0f}, {DT, 0.0f}}) {
        burst->Settings.Drag = drag;
        world.Frame(frame);
        const float dt = world.GetClock().DeltaTime();
        const float damping = drag > 0 ? std::exp(-drag * dt) : 1.0f;
        ASSERT_EQ(burst->Particles().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            ParticleBurst::Particle& e = expected[i];
            // Gravity first, then the slowing, then the move with the new velocity. The comparison
            // is for equal values, so another order of these float operations could fail it.
            e.Velocity = (e.Velocity + Vec2{0, -s.Gravity * dt}) * damping;
            e.Position += e.Velocity * dt;
            EXPECT_EQ(burst->Particles()[i].Velocity, e.Velocity) << "frame " << frame << " drag " << drag;
            EXPECT_EQ(burst->Particles()[i].Position, e.Position) << "frame " << frame << " drag " << drag;
        }
    }
}

TEST(ParticleBurst, SameSeedSameBurstAndReenablingFiresAgain) {
    auto fire = [](uint64_t seed) {
        World world;
        Random::SeedRun(seed);
        ParticleBurst* burst = Place(world, Settings(6));
        // Ten frames are 0.17 s, less than the shortest life of 0.5 s, so all six particles are
        // still there to compare.
        for (int i = 0; i < 10; ++i)
            world.Frame(DT);
        std::vector<Vec2> out;
        for (const auto& p : burst->Particles())
            out.push_back(p.Position);
        return out;
    };
    EXPECT_EQ(fire(42), fire(42));
    EXPECT_NE(fire(42), fire(43));

    World world;
    ParticleBurst* burst = Place(world, Settings(6));
    for (int i = 0; i < 90; ++i)
        world.Frame(DT);
    ASSERT_FALSE(burst->IsAlive());
    burst->Object().SetActive(false);
    burst->Object().GetTransform().SetPosition({5, 5});
    burst->Object().SetActive(true);
    ASSERT_EQ(burst->Particles().size(), 6u);
    EXPECT_EQ(burst->Particles()[0].Position, (Vec2{5, 5}));
}

TEST(ParticleBurst, ACountAboveTheCapacityIsClamped) {
    World world;
    ParticleBurst* burst = Place(world, Settings(4));
    // The capacity comes from the count the component was added with; raising Settings.Count later
    // changes what Play asks for, not the room there is.
    burst->Settings.Count = 50;
    burst->Play();
    EXPECT_EQ(burst->Capacity(), 4);
    EXPECT_EQ(burst->Particles().size(), 4u);
}

// One fat particle at the camera's centre must colour the middle of the picture, and fade to
// nothing at the end of its life.
TEST(ParticleBurst, DrawsThroughTheCamera) {
    auto target = RenderTarget::CreateOffscreen(100, 100);
    ASSERT_NE(target, nullptr);
    World world;
    SceneObject* eye = world.CreateObject("Camera");
    eye->GetTransform().SetPosition({10, 10});
    auto* camera = eye->AddComponent<Camera>();
    camera->OrthographicSize = 5;
    camera->SetViewportOverride(100, 100);

    ParticleBurstSettings s = Settings(1);
    s.SpeedMin = s.SpeedMax = 0;
    s.StartSize = s.EndSize = 2;
    s.StartColor = {200, 20, 20, 255};
    s.EndColor = {200, 20, 20, 0};
    s.LifetimeMin = s.LifetimeMax = 1;
    Place(world, s, {10, 10});

    auto centre = [&] {
        Canvas& paint = target->GetCanvas();
        // Wiped to white before each picture, so the faded particle is not blended over the fresh
        // one.
        paint.Clear({255, 255, 255});
        DrawWorld(world, paint, *camera, 1);
        paint.Flush();
        return target->ReadPixel(50, 50);
    };
    Color fresh = centre();
    EXPECT_NEAR(fresh.r, 200, 6);
    EXPECT_NEAR(fresh.g, 20, 6);
    EXPECT_EQ(target->ReadPixel(5, 5), (Color{255, 255, 255}));

    // 57 frames are 0.95 s of a one-second life. With an even fade about 5% of the colour is left,
    // and green reads near 0.05 * 20 + 0.95 * 255 = 243.
    for (int i = 0; i < 57; ++i)
        world.Frame(DT);
    Color late = centre();
    EXPECT_GT(late.g, 200) << "nearly faded out";
}

} // namespace

TEST(ParticleBurst, LooksNeverDrawFromTheRulesRandomSource) {
    // A burst or a camera shake that took numbers from the rules' source would change the fight
    // of the same seed whenever an effect was tuned.
    World world;
    Random::SeedRun(5);
    Place(world, Settings(12));
    SceneObject* camera = world.CreateObject("camera");
    world.GetTweens().ShakePosition(camera->GetTransform(), 0.15f, 0.15f, 2, 75);
    world.GetTweens().ShakeRotation(camera->GetTransform(), 0.15f, 1.5f, 2, 75);
    for (int i = 0; i < 20; ++i)
        world.Frame(DT);
    // A fresh generator with the same seed gives the first number of the sequence; the shared one
    // must still be about to give that same number.
    Random untouched(5);
    EXPECT_EQ(Random::Shared().NextU32(), untouched.NextU32());
}
