/*
 * Takes pooled objects through their whole round trip in a real World: spawned, handed back by
 * Despawn, by the destruction of a host or by their own particles dying, then spawned again. A
 * Probe on the spear and the arrow notes pose, parent and pool membership at the moment of
 * enabling, which shows that placing comes first. The fixture tests share two pools under one
 * manager; the scene test creates its manager inside a scene instead and unloads it. Destroy takes
 * effect at the end of a frame, so a World::Frame stands between it and the checks on what is
 * gone.
 */
#include "engine/core/world.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/pool/pool_member.hpp"
#include "engine/render/particles.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

constexpr float DT = 1.0f / 60;

// Keeps state across a use, so it must reset itself when enabled, the way pooled components do.
class Probe : public Component {
public:
    // Unlike Hits this is not reset on enabling, so it counts uses over the object's whole life: 2
    // means the same instance was enabled twice.
    int Enables = 0;
    int Hits = 0;
    // Copied inside OnEnabled because the same values read after Spawn has returned could not tell
    // whether the object was placed before or after it was enabled.
    Vec2 EnabledAt;
    float EnabledRotation = 0;
    Transform* EnabledParent = nullptr;
    bool SpawnedWhenEnabled = false;

protected:
    void OnEnabled() override {
        ++Enables;
        Hits = 0;
        EnabledAt = GetTransform().Position();
        EnabledRotation = GetTransform().Rotation();
        EnabledParent = GetTransform().Parent();
        // One test instantiates SPEAR without a pool, so the member and its owner are both tested
        // for null before the pool is asked.
        auto* member = GetComponent<PoolMember>();
        SpawnedWhenEnabled = member && member->Owner() && member->Owner()->IsSpawned(&Object());
    }
};

const Template SPEAR{"Spear", [](SceneObject& root) {
                         root.AddComponent<Probe>();
                         // A scale other than 1 lets the tests tell the template's own scale from
                         // a plain reset to 1.
                         root.GetTransform().SetLocalScale({0.5f, 0.5f});
                         root.GetWorld().CreateObject("Tip", &root);
                     }};
const Template ARROW{"Arrow", [](SceneObject& root) { root.AddComponent<Probe>(); }};

ParticleBurstSettings ShortBurst() {
    ParticleBurstSettings s;
    s.Count = 8;
    // Particles live between 0.2 and 0.3 s. The particle test relies on both ends: at 0.15 s none
    // has died yet, at 0.35 s none is left.
    s.LifetimeMin = 0.2f;
    s.LifetimeMax = 0.3f;
    return s;
}
const Template SPARK{"Spark", [](SceneObject& root) { root.AddComponent<ParticleBurst>(ShortBurst()); }};

void ExpectNear(Vec2 got, Vec2 expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
}

void Advance(World& world, float seconds) {
    // Rounds instead of truncating: 0.15 s is meant to be 9 frames, but the float quotient may
    // fall just short of 9 and would then lose a frame.
    for (long i = std::lround(seconds / DT); i > 0; --i)
        world.Frame(DT);
}

class PoolTest : public ::testing::Test {
protected:
    // Members are built in the order declared: the world must exist before the manager is created
    // in it, and the manager before its pools are fetched.
    World _world;
    PoolManager& _pools = PoolManager::Create(_world);
    Pool& _weapons = _pools.Get("WeaponPool");
    Pool& _effects = _pools.Get("EffectPool");
};

TEST_F(PoolTest, DespawnedInstanceComesBackCleanAndIsReused) {
    SceneObject* first = _weapons.Spawn(SPEAR, {1, 2}, 30);
    ASSERT_NE(first, nullptr);
    // Dirties the state of the first use, so that the 0 found after the second spawn can only come
    // from OnEnabled having run again.
    first->GetComponent<Probe>()->Hits = 5;
    Ref<SceneObject> handle(first);

    _weapons.Despawn(first);
    _world.Frame(DT);
    ASSERT_TRUE(handle) << "a despawned object is parked, not destroyed";
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().Parent(), &_weapons.Holder()->GetTransform());
    EXPECT_EQ(_weapons.WaitingCount("Spear"), 1);

    // Taken while the spear is parked. The arrow has no child and adds exactly 1 to the count; a
    // new spear would add 2 more, itself and its Tip.
    const size_t objects = _world.Objects().size();
    EXPECT_NE(_weapons.Spawn(ARROW, {0, 0}, 0), first) << "instances are kept per template";
    SceneObject* again = _weapons.Spawn(SPEAR, {-3, 4}, 90);
    EXPECT_EQ(again, first);
    EXPECT_EQ(_world.Objects().size(), objects + 1) << "only the arrow was new";
    auto* probe = again->GetComponent<Probe>();
    EXPECT_EQ(probe->Enables, 2);
    EXPECT_EQ(probe->Hits, 0);
    ExpectNear(probe->EnabledAt, {-3, 4});
    EXPECT_NEAR(probe->EnabledRotation, 90, 1e-4f);
    EXPECT_EQ(_weapons.SpawnedCount(), 2);
}

// Fresh and reused instances alike are placed (pose and parent) before anything is enabled.
TEST_F(PoolTest, PlacedUnderItsParentBeforeItIsEnabled) {
    SceneObject* host = _world.CreateObject("Enemy");
    // Turning and scaling the host makes world and local pose differ. In the last case the spear
    // is asked for at {0, 0} under this host; taken as a local position that would put it at {10,
    // -2}, and the check on EnabledAt would fail.
    host->GetTransform().SetPositionAndRotation({10, -2}, 45);
    host->GetTransform().SetLocalScale({2, 2});
    SceneObject* limb = _world.CreateObject("Arm", host);
    limb->GetTransform().SetLocalPosition({1, 0});

    struct Case {
        const char* Name;
        SceneObject* Parent;
        Vec2 Position;
        float Rotation;
    };
    const Case cases[] = {
        {"fresh, no parent", nullptr, {3, 1}, 10},
        {"reused, under a scaled limb", limb, {7, 5}, -20},
        {"reused, back at the root", nullptr, {-1, -1}, 180},
        {"reused, under the host", host, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SceneObject* spear = _weapons.Spawn(SPEAR, c.Position, c.Rotation, c.Parent);
        auto* probe = spear->GetComponent<Probe>();
        ExpectNear(probe->EnabledAt, c.Position);
        EXPECT_NEAR(probe->EnabledRotation, c.Rotation, 1e-3f);
        EXPECT_EQ(probe->EnabledParent, c.Parent ? &c.Parent->GetTransform() : nullptr);
        EXPECT_TRUE(probe->SpawnedWhenEnabled);
        // The local scale stays the template's even under a parent of scale 2: a spawn keeps the
        // world position and rotation asked for, but not a world scale.
        ExpectNear(spear->GetTransform().LocalScale(), {0.5f, 0.5f});
        _weapons.Despawn(spear);
    }
    EXPECT_EQ(_weapons.WaitingCount("Spear"), 1) << "every case after the first reused the same spear";
}

// A host that turns round or shrinks away after a spear stuck in it changes the spear's world
// scale; the pool must not carry that into the spear's next use.
TEST_F(PoolTest, ComesBackWithItsTemplateScaleWhateverItHungOn) {
    // A mirrored, a vanished and an uneven host. Zero is the hardest: nothing divides a world
    // scale of 0 back to 0.5, so the spear's scale cannot be recovered from what it had on the
    // host.
    const Vec2 hostScales[] = {{-1, 1}, {0, 0}, {3, 0.25f}};
    for (Vec2 hostScale : hostScales) {
        SCOPED_TRACE(testing::Message() << "host scale " << hostScale.x << "," << hostScale.y);
        SceneObject* enemy = _world.CreateObject("Enemy");
        SceneObject* spear = _weapons.Spawn(SPEAR, {1, 0}, 0, enemy);
        enemy->GetTransform().SetLocalScale(hostScale);

        _weapons.Despawn(spear);
        ExpectNear(spear->GetTransform().LossyScale(), {0.5f, 0.5f});
        ASSERT_EQ(_weapons.Spawn(SPEAR, {0, 0}, 0), spear);
        ExpectNear(spear->GetTransform().LossyScale(), {0.5f, 0.5f});
        _weapons.Despawn(spear);
    }
}

TEST_F(PoolTest, OnlyLiveMembersOfThisPoolCount) {
    SceneObject* spear = _weapons.Spawn(SPEAR, {0, 0}, 0);
    SceneObject* spark = _effects.Spawn(SPARK, {0, 0}, 0);
    SceneObject* stranger = _world.Instantiate(SPEAR);

    EXPECT_TRUE(_weapons.IsSpawned(spear));
    EXPECT_FALSE(_weapons.IsSpawned(nullptr));
    EXPECT_FALSE(_weapons.IsSpawned(stranger)) << "same template, not from the pool";
    EXPECT_FALSE(_weapons.IsSpawned(spark)) << "a member of another pool";

    // Leaving alone what is not ours: the stranger and the other pool's member stay as they are.
    _weapons.Despawn(stranger);
    _weapons.Despawn(spark);
    EXPECT_TRUE(stranger->ActiveSelf());
    EXPECT_TRUE(_effects.IsSpawned(spark));
    EXPECT_EQ(spark->GetTransform().Parent(), nullptr);

    _weapons.Despawn(spear);
    _weapons.Despawn(spear);
    EXPECT_FALSE(_weapons.IsSpawned(spear));
    EXPECT_EQ(_weapons.WaitingCount("Spear"), 1) << "a second despawn must not park it twice";
    EXPECT_EQ(_weapons.SpawnedCount(), 0);
}

TEST_F(PoolTest, DestroyingAHostReturnsItsPooledDescendants) {
    SceneObject* enemy = _world.CreateObject("Enemy");
    SceneObject* head = _world.CreateObject("Head", enemy);
    SceneObject* spear = _weapons.Spawn(SPEAR, {1, 1}, 0, head);
    SceneObject* helmet = _weapons.Spawn(ARROW, {0, 2}, 0, head);
    // An effect stuck in the spear belongs to the spear: it goes wherever the spear goes.
    SceneObject* blood = _effects.Spawn(SPARK, {1, 1}, 0, spear);
    // A plain child beside the pooled ones. It must die with the host, which shows that the
    // subtree really was destroyed and only the pooled objects were taken out of it.
    Ref<SceneObject> scarf(_world.CreateObject("Scarf", head));
    Ref<SceneObject> spearRef(spear), helmetRef(helmet), bloodRef(blood);

    _world.Destroy(enemy);
    _world.Frame(DT);

    EXPECT_FALSE(scarf);
    // These stop the test on failure, because the raw pointers used below would no longer point at
    // living objects.
    ASSERT_TRUE(spearRef);
    ASSERT_TRUE(helmetRef);
    ASSERT_TRUE(bloodRef);
    for (SceneObject* returned : {spear, helmet}) {
        EXPECT_FALSE(_weapons.IsSpawned(returned));
        EXPECT_FALSE(returned->ActiveSelf());
        EXPECT_EQ(returned->GetTransform().Parent(), &_weapons.Holder()->GetTransform());
    }
    EXPECT_EQ(blood->GetTransform().Parent(), &spear->GetTransform());
    EXPECT_EQ(_weapons.Spawn(SPEAR, {0, 0}, 0), spear);
}

TEST_F(PoolTest, DestroyedInstancesAreForgotten) {
    SceneObject* waiting = _weapons.Spawn(SPEAR, {0, 0}, 0);
    SceneObject* out = _weapons.Spawn(SPEAR, {0, 0}, 0);
    _weapons.Despawn(waiting);
    // One instance is destroyed while parked and one while in use, so both of the pool's counts
    // have to drop. A parked entry kept by mistake would be handed out by the next Spawn as a
    // dangling pointer.
    _world.Destroy(waiting);
    _world.Destroy(out);
    _world.Frame(DT);

    EXPECT_EQ(_weapons.SpawnedCount(), 0);
    EXPECT_EQ(_weapons.WaitingCount("Spear"), 0);
    SceneObject* fresh = _weapons.Spawn(SPEAR, {0, 0}, 0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(_weapons.IsSpawned(fresh));
}

TEST_F(PoolTest, PrewarmedInstancesServeTheFirstSpawns) {
    _weapons.Prewarm(SPEAR, 3);
    _weapons.Prewarm(SPEAR, 2);
    EXPECT_EQ(_weapons.WaitingCount("Spear"), 3) << "prewarm tops up, it does not add";
    // Counted after prewarming: the first three spawns must leave the number as it is, and the
    // fourth, with nothing left waiting, must raise it.
    const size_t objects = _world.Objects().size();
    std::vector<SceneObject*> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(_weapons.Spawn(SPEAR, {0, 0}, 0));
    EXPECT_EQ(_world.Objects().size(), objects);
    for (SceneObject* o : out)
        EXPECT_EQ(o->GetComponent<Probe>()->Enables, 1) << "prewarming enables nothing";
    _weapons.Spawn(SPEAR, {0, 0}, 0);
    EXPECT_GT(_world.Objects().size(), objects);
}

TEST_F(PoolTest, ParticleEffectReturnsItselfOnceItsParticlesHaveDied) {
    SceneObject* spark = _effects.SpawnParticles(SPARK, {2, 2}, 0);
    Advance(_world, 0.15f);
    EXPECT_TRUE(_effects.IsSpawned(spark));

    // Frozen game time freezes the particles, so the effect stays out.
    _world.GetClock().SetTimeScale(0);
    Advance(_world, 1.0f);
    EXPECT_TRUE(_effects.IsSpawned(spark));
    _world.GetClock().SetTimeScale(1);

    // With the 0.15 s from before the freeze this makes 0.35 s of game time, past the longest
    // particle life of 0.3 s.
    Advance(_world, 0.2f);
    EXPECT_FALSE(_effects.IsSpawned(spark));
    EXPECT_EQ(_effects.WaitingCount("Spark"), 1);

    SceneObject* again = _effects.SpawnParticles(SPARK, {5, 5}, 0);
    EXPECT_EQ(again, spark);
    EXPECT_TRUE(spark->GetComponent<ParticleBurst>()->IsAlive()) << "reuse fires the burst again";

    // A plain spawn of the same effect stays until it is despawned.
    _effects.Despawn(again);
    _effects.Spawn(SPARK, {0, 0}, 0);
    Advance(_world, 0.5f);
    EXPECT_TRUE(_effects.IsSpawned(spark));
}

TEST_F(PoolTest, NothingSpawnsWhileThePoolsAreBeingDestroyed) {
    SceneObject* spear = _weapons.Spawn(SPEAR, {0, 0}, 0);
    _world.Destroy(&_pools.Object());
    // The pools live until the end of the frame; they must refuse work meanwhile.
    EXPECT_EQ(_weapons.Spawn(SPEAR, {0, 0}, 0), nullptr);
    _weapons.Despawn(spear);
    EXPECT_TRUE(spear->ActiveSelf());
    _world.Frame(DT);
    EXPECT_EQ(PoolManager::Current(), nullptr);

    Ref<SceneObject> orphan(spear);
    // With its pool gone the spear is an ordinary object again, so destroying it really removes it
    // instead of parking it.
    _world.Destroy(spear);
    _world.Frame(DT);
    EXPECT_FALSE(orphan);
}

// A scene with pools, members out in the scene and members waiting, unloaded in either order of
// its roots: everything goes, nothing dangles.
class PoolSceneTest : public ::testing::TestWithParam<bool> {};

TEST_P(PoolSceneTest, UnloadTakesPoolsAndMembersAlong) {
    // The enemy carries pooled members, so this decides whether the manager's root or the root
    // they hang on was created first.
    const bool poolsFirst = GetParam();
    World world;
    std::vector<Ref<SceneObject>> seen;
    PoolManager* duringBuild = nullptr;
    world.RegisterScene("Arena", [&](World& w) {
        if (poolsFirst) PoolManager::Create(w);
        SceneObject* enemy = w.CreateObject("Enemy");
        if (!poolsFirst) PoolManager::Create(w);
        duringBuild = PoolManager::Current();
        Pool& weapons = duringBuild->Get("WeaponPool");
        weapons.Prewarm(ARROW, 2);
        seen.push_back(weapons.Spawn(SPEAR, {0, 0}, 0, enemy));
        seen.push_back(duringBuild->Get("EffectPool").SpawnParticles(SPARK, {0, 0}, 0, enemy));
        seen.push_back(weapons.Holder());
        seen.push_back(enemy);
    });
    world.RegisterScene("Menu", [](World& w) { w.CreateObject("Title"); });

    world.LoadScene("Arena");
    ASSERT_NE(duringBuild, nullptr) << "a scene's pools are reachable while it is built";
    EXPECT_EQ(PoolManager::Current(), duringBuild);
    world.Frame(DT);
    // With members still out, as a level left for the menu would be.
    world.LoadScene("Menu");

    // No frame has run since LoadScene, so the old scene must be gone by the time that call
    // returns.
    for (const Ref<SceneObject>& ref : seen)
        EXPECT_FALSE(ref);
    EXPECT_EQ(world.Objects().size(), 1u);
    EXPECT_EQ(PoolManager::Current(), nullptr);
    // One more frame after the unload would run into anything that still pointed at the old
    // scene's objects.
    world.Frame(DT);
}

INSTANTIATE_TEST_SUITE_P(RootOrder, PoolSceneTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PoolsFirst" : "PoolsLast"; });

} // namespace
