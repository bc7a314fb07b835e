/*
 * Checks how long scheduled work lives when its object is pooled: bound to a single use it ends
 * when the object is despawned, disabled or destroyed, bound to the whole object it runs on into
 * the next use. Worker counts what each kind of work did. The fixture schedules in one trip, sends
 * the object back with that work unfinished, takes it out again and counts what happens
 * afterwards.
 */
#include "engine/core/world.hpp"
#include "engine/pool/pool_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

constexpr float DT = 1.0f / 60;

// Rounds to the nearest frame, since a division such as 0.25 / DT can land just under 15 and
// truncation would then lose a frame.
void Advance(World& world, float seconds) {
    for (long i = std::lround(seconds / DT); i > 0; --i)
        world.Frame(DT);
}

// A pooled thing that schedules work of each kind during one use.
class Worker : public Component {
public:
    int Calls = 0;
    int Ticks = 0;
    int RoutineSteps = 0;

    void ScheduleAll(bool perUse) {
        auto& world = GetWorld();
        Binding owner = perUse ? UseOf(*this) : Binding(this);
        world.GetScheduler().After(
            0.5f, [this] { ++Calls; }, owner);
        world.GetTimers().Start(
            {.InitialDelay = 0.1f, .Period = 0.1f, .OnTick = [this](int) { ++Ticks; }, .Owner = owner});
        // Delay and growth together take 0.6 s, so this is still running when ReuseAfterScheduling
        // despawns at 0.25 s. The call due at 0.5 s is still waiting then too.
        auto scale = world.GetTweens().Scale(GetTransform(), {3, 3}, 0.5f).SetDelay(0.1f);
        if (perUse) scale.BindTo(owner);
        StartRoutine(Count());
    }

private:
    Routine Count() {
        while (true) {
            co_await Wait(0.1f);
            ++RoutineSteps;
        }
    }
};

const Template SPEAR{"Spear", [](SceneObject& root) { root.AddComponent<Worker>(); }};

class BindingTest : public ::testing::Test {
protected:
    World _world;
    PoolManager& _pools = PoolManager::Create(_world);
    Pool& _weapons = _pools.Get("WeaponPool");

    // Schedules work on one trip out of the pool, returns the object half-way and takes the same
    // instance out again.
    Worker* ReuseAfterScheduling(bool perUse) {
        SceneObject* o = _weapons.Spawn(SPEAR, {}, 0);
        o->GetComponent<Worker>()->ScheduleAll(perUse);
        Advance(_world, 0.25f);
        _weapons.Despawn(o);
        SceneObject* again = _weapons.Spawn(SPEAR, {}, 0);
        EXPECT_EQ(again, o) << "the same instance comes back";
        Worker* w = again->GetComponent<Worker>();
        // The same Worker may still hold the ticks and steps of the first 0.25 s, so they are
        // cleared. The second that follows is longer than the 0.25 s the call and the 0.35 s the
        // tween still had to go.
        w->Calls = w->Ticks = w->RoutineSteps = 0;
        Advance(_world, 1.0f);
        return w;
    }
};

} // namespace

TEST_F(BindingTest, WorkBoundToAUseEndsWhenTheObjectGoesBackToItsPool) {
    Worker* w = ReuseAfterScheduling(true);
    EXPECT_EQ(w->Calls, 0) << "the delayed call of the last trip never fires on the reused object";
    EXPECT_EQ(w->Ticks, 0);
    EXPECT_EQ(w->RoutineSteps, 0);
    EXPECT_FLOAT_EQ(w->GetTransform().LocalScale().x, 1) << "the growth of the last trip does not run on";
    EXPECT_EQ(_world.GetScheduler().PendingCount(), 0u);
    EXPECT_EQ(_world.GetTweens().Count(), 0u);
}

TEST_F(BindingTest, WorkBoundToTheWholeObjectOutlivesAUse) {
    // The contrast that shows what a use binding is for: the routine ends with the use either way.
    Worker* w = ReuseAfterScheduling(false);
    EXPECT_EQ(w->Calls, 1);
    EXPECT_GT(w->Ticks, 0);
    EXPECT_EQ(w->RoutineSteps, 0);
    EXPECT_FLOAT_EQ(w->GetTransform().LocalScale().x, 3);
}

TEST_F(BindingTest, AUseEndsOnDisableAndANewOneBeginsOnEnable) {
    SceneObject* o = _world.CreateObject("Thing");
    auto* w = o->AddComponent<Worker>();
    auto& scheduler = _world.GetScheduler();
    CallHandle first = scheduler.After(
        0.2f, [w] { ++w->Calls; }, UseOf(*w));
    w->SetEnabled(false);
    EXPECT_FALSE(scheduler.IsPending(first));
    CallHandle whileOff = scheduler.After(
        0.2f, [w] { ++w->Calls; }, UseOf(*w));
    EXPECT_FALSE(scheduler.IsPending(whileOff)) << "a component that is not live has no use to bind to";
    w->SetEnabled(true);
    CallHandle second = scheduler.After(
        0.2f, [w] { ++w->Calls; }, UseOf(*w));
    // Half a second outlasts each 0.2 s delay above, so a total of 1 means that only the call made
    // after re-enabling ran.
    Advance(_world, 0.5f);
    EXPECT_EQ(w->Calls, 1);
    EXPECT_FALSE(scheduler.IsPending(second));

    scheduler.After(
        0.2f, [w] { ++w->Calls; }, UseOf(*w));
    _world.Destroy(o);
    Advance(_world, 0.5f);
    EXPECT_EQ(scheduler.PendingCount(), 0u) << "destroying ends the use too";
}
