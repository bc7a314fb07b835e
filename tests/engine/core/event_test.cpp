#include "engine/core/event.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <vector>

using Engine::Event;

TEST(Event, WithoutSubscribersIsSkippedAndCallsInOrder) {
    Event<int, int> e;
    e.Invoke(1, 2);
    std::vector<int> calls;
    int a = 0, b = 0;
    e.Subscribe(&a, [&](int x, int y) { calls.push_back(x + y); });
    e.Subscribe(&b, [&](int x, int y) { calls.push_back(x * y); });
    e.Invoke(3, 4);
    EXPECT_EQ(calls, (std::vector<int>{7, 12}));
}

TEST(Event, UnsubscribeDuringDispatch) {
    Event<> e;
    std::vector<char> calls;
    int a = 0, b = 0, c = 0;
    // a removes itself and b; c is added by a during the dispatch.
    e.Subscribe(&a, [&] {
        calls.push_back('a');
        e.Unsubscribe(&a);
        e.Unsubscribe(&b);
        e.Subscribe(&c, [&] { calls.push_back('c'); });
    });
    e.Subscribe(&b, [&] { calls.push_back('b'); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'a'}));
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'c'}));
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(Event, ManySubscribersAddedDuringDispatchKeepRunningHandlerValid) {
    Event<int> e;
    int total = 0;
    int owner = 0;
    e.Subscribe(&owner, [&](int v) {
        // Enough growth to reallocate a vector many times over.
        for (int i = 0; i < 1000; ++i)
            e.Subscribe(&total, [&](int) { ++total; });
        total += v;
    });
    e.Invoke(5);
    EXPECT_EQ(total, 5);
    e.Unsubscribe(&owner);
    e.Invoke(0);
    EXPECT_EQ(total, 1005);
}

namespace {

Event<int> g_raised;

// Subscribes and never unsubscribes: the event must end both by itself.
class Listener : public Engine::Component {
public:
    int Calls = 0;
    int LiveCalls = 0;

protected:
    void OnCreate() override {
        g_raised.Subscribe(this, [this](int) { ++Calls; });
    }
    void OnEnabled() override {
        g_raised.SubscribeWhileLive(this, [this](int) { ++LiveCalls; });
    }
};

} // namespace

// A listener destroyed without unsubscribing is never called again: not before its memory goes
// at the end of the frame, not after it (where a call would touch freed memory), and not later
// in the same dispatch that destroyed it.
TEST(Event, SubscriptionEndsWithItsOwner) {
    Engine::World world;
    Engine::Component* victim = nullptr;
    int killer = 0; // raised first: destroys `victim` before its handlers come
    g_raised.Subscribe(&killer, [&](int v) {
        if (v == 1) world.Destroy(&victim->Object());
    });
    auto* a = world.CreateObject("a")->AddComponent<Listener>();
    auto* b = world.CreateObject("b")->AddComponent<Listener>();
    g_raised.Invoke(0);
    EXPECT_EQ(a->Calls, 1);
    EXPECT_EQ(a->LiveCalls, 1);
    EXPECT_EQ(g_raised.SubscriberCount(), 5u);

    // Disabled: the owner's subscription stays, the one made on enable ends; enabled again, it
    // subscribes once more and is called once, not twice.
    a->SetEnabled(false);
    g_raised.Invoke(0);
    EXPECT_EQ(a->Calls, 2);
    EXPECT_EQ(a->LiveCalls, 1);
    a->SetEnabled(true);
    g_raised.Invoke(0);
    EXPECT_EQ(a->Calls, 3);
    EXPECT_EQ(a->LiveCalls, 2);

    // Destroyed by an earlier handler of the same dispatch.
    victim = b;
    const int bCalls = b->Calls;
    g_raised.Invoke(1);
    EXPECT_EQ(b->Calls, bCalls);
    EXPECT_EQ(a->Calls, 4);
    world.Destroy(&a->Object());
    g_raised.Invoke(2);
    EXPECT_EQ(a->Calls, 4) << "destroyed: not called, though its memory lasts until the frame ends";
    EXPECT_EQ(a->LiveCalls, 3);
    world.Frame(1.0f / 60);
    g_raised.Invoke(3); // a and b are freed: any call would read freed memory
    EXPECT_EQ(g_raised.SubscriberCount(), 1u);
    g_raised.Unsubscribe(&killer);
}
