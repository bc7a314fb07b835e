/*
 * Measures one physics step of the engine layer against Box2D alone, on matching content: four
 * ten-part rag-dolls hung from swaying kinematic stands, with forty sensors sweeping through them.
 * The part table and the position functions feed both scenes, so a change there moves both alike,
 * while shapes, joints and sensors are built separately and must be kept in step by hand. Each
 * scene builds itself in its constructor; its Step advances its own clock, sends stands and
 * sensors to their places for that time, then steps the physics. Allocations are counted after the
 * warm-up, contact events from the first step.
 */
#include "bench/alloc_counter.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/hinge_joint.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

namespace {

using namespace Engine;

constexpr int FIGHTERS = 4;
constexpr int SENSORS = 40;
constexpr int WARM_UP_STEPS = 300;
constexpr float STEP = Clock::FIXED_STEP;

// One rag-doll part: where it sits relative to the fighter, its capsule, and the part it hangs
// from (-1 for the torso, which hangs from the fighter's moving stand).
struct PartSpec {
    // Position is the part's origin in fighter space; A and B are the capsule's end centres
    // relative to that origin.
    Vec2 Position;
    Vec2 A;
    Vec2 B;
    float Radius;
    // An index into PARTS that must be lower than the part's own, because both scenes look the
    // parent up among the parts already built. A shin at index 8 names thigh 6, which exists by
    // then.
    int Parent;
    Vec2 Pivot; // fighter space
};

const PartSpec PARTS[10] = {
    {{0, 0}, {0, -0.5f}, {0, 0.5f}, 0.3f, -1, {0, 0.5f}},             // torso
    {{0, 1.0f}, {0, -0.1f}, {0, 0.1f}, 0.3f, 0, {0, 0.7f}},           // head
    {{-0.5f, 0.3f}, {0, -0.25f}, {0, 0.25f}, 0.1f, 0, {-0.4f, 0.5f}}, // upper arms
    {{0.5f, 0.3f}, {0, -0.25f}, {0, 0.25f}, 0.1f, 0, {0.4f, 0.5f}},
    {{-0.5f, -0.3f}, {0, -0.25f}, {0, 0.25f}, 0.1f, 2, {-0.5f, 0.0f}}, // lower arms
    {{0.5f, -0.3f}, {0, -0.25f}, {0, 0.25f}, 0.1f, 3, {0.5f, 0.0f}},
    {{-0.2f, -0.9f}, {0, -0.3f}, {0, 0.3f}, 0.12f, 0, {-0.2f, -0.5f}}, // thighs
    {{0.2f, -0.9f}, {0, -0.3f}, {0, 0.3f}, 0.12f, 0, {0.2f, -0.5f}},
    {{-0.2f, -1.6f}, {0, -0.3f}, {0, 0.3f}, 0.1f, 6, {-0.2f, -1.3f}}, // shins
    {{0.2f, -1.6f}, {0, -0.3f}, {0, 0.3f}, 0.1f, 7, {0.2f, -1.3f}},
};

// Fighters stand 6 apart, at x = -9, -3, 3 and 9.
Vec2 FighterHome(int f) {
    return {-9.0f + 6.0f * static_cast<float>(f), 0};
}
// The stands sway like living fighters; the sensors sweep back and forth through the dolls.
Vec2 StandAt(int f, float t) {
    // The 0.5 lift puts the stand at the height of the torso's pivot. Adding f to the phase keeps
    // the fighters from swaying in unison.
    return FighterHome(f) + Vec2{0.6f * std::sin(1.3f * t + static_cast<float>(f)), 0.5f};
}
// Each sensor keeps its own height, from -1.8 for sensor 0 to 2.1 for sensor 39, and swings
// between x = -10 and 10, wide enough to pass all four homes. The 0.37 phase shift spreads the
// sensors along the sweep.
Vec2 SensorAt(int s, float t) {
    const float lane = -1.8f + 0.1f * static_cast<float>(s);
    return {-10.0f + 10.0f * (1.0f + std::sin(0.7f * t + 0.37f * static_cast<float>(s))), lane};
}

// Counts enters and exits together, so one full pass through a collider adds two, as a begin and
// an end do in CountingListener.
class HitCounter : public Component {
public:
    long Hits = 0;

protected:
    void OnTriggerEnter(const Contact&) override { ++Hits; }
    void OnTriggerExit(const Contact&) override { ++Hits; }
};

struct EngineScene {
    World world;
    PhysicsWorld physics;
    std::vector<SceneObject*> stands;
    std::vector<SceneObject*> sensors;
    float time = 0;

    EngineScene() {
        world.SetFixedStepper(&physics);
        for (int f = 0; f < FIGHTERS; ++f) {
            SceneObject* stand = world.CreateObject("stand");
            stand->GetTransform().SetPosition(StandAt(f, 0));
            stand->AddComponent<RigidBody>(RigidBodyDef{.Type = BodyType::Kinematic});
            stands.push_back(stand);
            SceneObject* root = world.CreateObject("fighter");
            root->GetTransform().SetPosition(FighterHome(f));
            std::vector<SceneObject*> parts;
            for (const PartSpec& p : PARTS) {
                SceneObject* parent = p.Parent < 0 ? root : parts[static_cast<size_t>(p.Parent)];
                SceneObject* o = world.CreateObject("part", parent);
                o->GetTransform().SetPosition(FighterHome(f) + p.Position);
                // The torso's scene parent and its joint partner differ: it sits under the fighter
                // root, which has no body, but hangs from the stand. For the other parts both are
                // the same object.
                RigidBody* parentBody = p.Parent < 0
                                            ? stand->GetComponent<RigidBody>()
                                            : parts[static_cast<size_t>(p.Parent)]->GetComponent<RigidBody>();
                o->AddComponent<RigidBody>();
                o->AddComponent<CapsuleCollider>(p.A, p.B, p.Radius);
                // The anchor is wanted relative to the part, and parts start unrotated, so
                // subtracting the position is enough. For the first upper arm, (-0.4, 0.5) -
                // (-0.5, 0.3) gives (0.1, 0.2).
                o->AddComponent<HingeJoint>(HingeJointDef{.ConnectedBody = parentBody,
                                                          .Anchor = p.Pivot - p.Position,
                                                          .UseLimits = true,
                                                          .LowerAngle = -45,
                                                          .UpperAngle = 45});
                parts.push_back(o);
            }
        }
        for (int s = 0; s < SENSORS; ++s) {
            SceneObject* o = world.CreateObject("sensor");
            o->GetTransform().SetPosition(SensorAt(s, 0));
            o->AddComponent<RigidBody>(RigidBodyDef{.Type = BodyType::Kinematic});
            // Even-numbered sensors, 20 of the 40, also ask for DetectNonDynamic. RawScene has no
            // counterpart, as Box2D makes no contact between two bodies when neither is dynamic,
            // so the two event counters need not agree.
            o->AddComponent<CircleCollider>(0.15f,
                                            ColliderDef{.IsTrigger = true, .DetectNonDynamic = s % 2 == 0});
            o->AddComponent<HitCounter>();
            sensors.push_back(o);
        }
    }

    void Step() {
        // The clock moves first, so the targets below are the places due at the end of this step.
        time += STEP;
        for (int f = 0; f < FIGHTERS; ++f)
            stands[static_cast<size_t>(f)]->GetTransform().SetPosition(StandAt(f, time));
        for (int s = 0; s < SENSORS; ++s)
            sensors[static_cast<size_t>(s)]->GetTransform().SetPosition(SensorAt(s, time));
        // Steps the physics directly rather than through World::Frame, which keeps the rest of a
        // game frame out of the figure.
        physics.Step(STEP);
    }
};

class CountingListener : public b2ContactListener {
public:
    long Events = 0;
    void BeginContact(b2Contact*) override { ++Events; }
    void EndContact(b2Contact*) override { ++Events; }
};

// The same content straight in Box2D: what the engine layer adds is the difference.
struct RawScene {
    b2World world{b2Vec2(0, -9.81f)};
    CountingListener listener;
    std::vector<b2Body*> stands;
    std::vector<b2Body*> sensors;
    float time = 0;

    // Box2D has no capsule shape, so one is put together from a circle at each end and a box
    // between them. CreateFixture clones the shape, which is why the same local circle can be
    // moved and used again.
    static void AddCapsule(b2Body* body, const PartSpec& p) {
        b2FixtureDef fd;
        // Half of each circle lies inside the box, so half density makes the two weigh as much as
        // the two round caps alone. For the torso that is 0.6 for the box plus about 0.28 for the
        // caps, the mass of a true capsule.
        fd.density = 0.5f;
        b2CircleShape end;
        end.m_radius = p.Radius;
        fd.shape = &end;
        end.m_p.Set(p.A.x, p.A.y);
        body->CreateFixture(&fd);
        end.m_p.Set(p.B.x, p.B.y);
        body->CreateFixture(&fd);
        b2PolygonShape box;
        // SetAsBox takes half sizes and centres the box on the body's origin, so A and B must lie
        // on the vertical axis at equal distances from it, as every row of PARTS has them.
        box.SetAsBox(p.Radius, 0.5f * (p.B.y - p.A.y));
        fd.shape = &box;
        fd.density = 1;
        body->CreateFixture(&fd);
    }

    RawScene() {
        world.SetContactListener(&listener);
        for (int f = 0; f < FIGHTERS; ++f) {
            b2BodyDef sd;
            sd.type = b2_kinematicBody;
            const Vec2 s0 = StandAt(f, 0);
            sd.position.Set(s0.x, s0.y);
            b2Body* stand = world.CreateBody(&sd);
            stands.push_back(stand);
            std::vector<b2Body*> parts;
            for (const PartSpec& p : PARTS) {
                b2BodyDef bd;
                bd.type = b2_dynamicBody;
                const Vec2 at = FighterHome(f) + p.Position;
                bd.position.Set(at.x, at.y);
                b2Body* body = world.CreateBody(&bd);
                AddCapsule(body, p);
                b2RevoluteJointDef jd;
                const Vec2 pivot = FighterHome(f) + p.Pivot;
                // Initialize works out both local anchors and the rest angle from where the bodies
                // are now, so they must already be in place. The limits are then measured from
                // this upright pose.
                jd.Initialize(p.Parent < 0 ? stand : parts[static_cast<size_t>(p.Parent)], body,
                              b2Vec2(pivot.x, pivot.y));
                jd.enableLimit = true;
                // Box2D takes radians, while the engine's joint definition above is given plain
                // degrees.
                jd.lowerAngle = -45 * DEG_TO_RAD;
                jd.upperAngle = 45 * DEG_TO_RAD;
                world.CreateJoint(&jd);
                parts.push_back(body);
            }
        }
        for (int s = 0; s < SENSORS; ++s) {
            b2BodyDef bd;
            bd.type = b2_kinematicBody;
            const Vec2 at = SensorAt(s, 0);
            bd.position.Set(at.x, at.y);
            b2Body* body = world.CreateBody(&bd);
            b2CircleShape c;
            c.m_radius = 0.15f;
            b2FixtureDef fd;
            fd.shape = &c;
            fd.isSensor = true;
            body->CreateFixture(&fd);
            sensors.push_back(body);
        }
    }

    static void Follow(b2Body* body, Vec2 target) {
        const b2Vec2 p = body->GetPosition();
        // A kinematic body moves by its velocity, so this picks the one that covers the remaining
        // distance in a single step: 0.1 units at a step of 0.02 s would need 5 units per second.
        // Starting from the actual position keeps errors from adding up.
        body->SetLinearVelocity(b2Vec2((target.x - p.x) / STEP, (target.y - p.y) / STEP));
    }

    void Step() {
        time += STEP;
        for (int f = 0; f < FIGHTERS; ++f)
            Follow(stands[static_cast<size_t>(f)], StandAt(f, time));
        for (int s = 0; s < SENSORS; ++s)
            Follow(sensors[static_cast<size_t>(s)], SensorAt(s, time));
        // Uses the engine's own iteration counts, so the solver works equally hard in both scenes.
        world.Step(STEP, PhysicsWorld::VELOCITY_ITERATIONS, PhysicsWorld::POSITION_ITERATIONS);
    }
};

void BM_PhysicsWorldStep(benchmark::State& state) {
    EngineScene scene;
    for (int i = 0; i < WARM_UP_STEPS; ++i)
        scene.Step();
    long steps = 0;
    // Read after the warm-up, so allocations made while building the scene and during its first
    // 300 steps are left out.
    const uint64_t before = BenchAlloc::Count.load();
    for (auto _ : state) {
        scene.Step();
        ++steps;
    }
    const uint64_t allocations = BenchAlloc::Count.load() - before;
    long hits = 0;
    for (SceneObject* s : scene.sensors)
        hits += s->GetComponent<HitCounter>()->Hits;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    // Hits have been counted since the scene's first step, so the warm-up steps belong in the
    // divisor: after 700 timed steps the total is shared over 1000.
    state.counters["callbacks_per_step"] =
        static_cast<double>(hits) / static_cast<double>(steps + WARM_UP_STEPS);
}
BENCHMARK(BM_PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

void BM_RawBox2DStep(benchmark::State& state) {
    RawScene scene;
    for (int i = 0; i < WARM_UP_STEPS; ++i)
        scene.Step();
    long steps = 0;
    const uint64_t before = BenchAlloc::Count.load();
    for (auto _ : state) {
        scene.Step();
        ++steps;
    }
    const uint64_t allocations = BenchAlloc::Count.load() - before;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    // As with the callbacks above, the listener has counted from the start, so the warm-up is
    // included.
    state.counters["events_per_step"] =
        static_cast<double>(scene.listener.Events) / static_cast<double>(steps + WARM_UP_STEPS);
}
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
