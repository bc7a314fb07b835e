#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/pool/pool_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr float DT = 1.0f / 60;

std::vector<std::string>* g_log = nullptr;

// Writes what a fight would notice of its object's place among the others: its frame callbacks,
// its contacts and the steps of a tween it made at creation, paused until it is enabled (the
// way a weapon keeps its fade ready).
class Witness : public Component {
protected:
    void OnCreate() override {
        _tween = GetWorld()
                     .GetTweens()
                     .Value(
                         0, 1, 1, [this](float) { g_log->push_back("tween " + Object().Name()); }, this)
                     .SetAutoKill(false)
                     .Pause();
    }
    void OnEnabled() override { _tween.Restart(); }
    void OnFrame() override { g_log->push_back("frame " + Object().Name()); }
    void OnTriggerEnter(const Contact& c) override {
        g_log->push_back("enter " + Object().Name() + "<-" + c.Other->Object().Name());
    }

private:
    TweenHandle _tween;
};

const Template SPEAR{"Spear", [](SceneObject& root) {
                         root.AddComponent<RigidBody>(
                             RigidBodyDef{.Type = BodyType::Dynamic, .GravityScale = 0});
                         root.AddComponent<BoxCollider>(Vec2{1, 1}, ColliderDef{.IsTrigger = true});
                         root.AddComponent<Witness>();
                     }};

// A spear taken from the pool while a target made after the pool stands where it appears.
std::vector<std::string> Fight(bool prewarm) {
    std::vector<std::string> log;
    g_log = &log;
    {
        World world;
        PhysicsWorld physics;
        world.SetFixedStepper(&physics);
        Pool& weapons = PoolManager::Create(world).Get("WeaponPool");
        if (prewarm) weapons.Prewarm(SPEAR, 2);
        SceneObject* target = world.CreateObject("Target");
        target->AddComponent<BoxCollider>(Vec2{2, 2});
        target->AddComponent<Witness>();
        world.Frame(DT);
        weapons.Spawn(SPEAR, {0, 0}, 0);
        for (int i = 0; i < 4; ++i)
            world.Frame(DT);
        // Drawing breaks ties of sorting order by the object list.
        for (const auto& o : world.Objects())
            if (o->ActiveInHierarchy()) log.push_back("listed " + o->Name());
    }
    g_log = nullptr;
    return log;
}

} // namespace

TEST(PoolPrewarmTest, APrewarmedInstanceFirstSpawnsAsIfMadeThen) {
    const std::vector<std::string> made = Fight(false);
    ASSERT_NE(std::find(made.begin(), made.end(), "enter Target<-Spear"), made.end()) << "the two must meet";
    ASSERT_NE(std::find(made.begin(), made.end(), "tween Spear"), made.end());
    EXPECT_EQ(Fight(true), made)
        << "frame order, contact order, tween order and the object list all as if made at spawn";
}
