#include "engine/core/event.hpp"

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
        for (int i = 0; i < 1000; ++i) e.Subscribe(&total, [&](int) { ++total; });
        total += v;
    });
    e.Invoke(5);
    EXPECT_EQ(total, 5);
    e.Unsubscribe(&owner);
    e.Invoke(0);
    EXPECT_EQ(total, 1005);
}
