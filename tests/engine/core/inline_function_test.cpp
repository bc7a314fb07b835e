#include "engine/core/inline_function.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Callback = Engine::InlineFunction<int(int)>;

// What a callable captures lives exactly as long as the copies holding it: never destroyed
// twice, never left behind.
TEST(InlineFunctionTest, CapturesLiveAsLongAsTheCopiesThatHoldThem) {
    auto held = std::make_shared<int>(5);
    {
        Callback f = [held](int x) { return *held + x; };
        EXPECT_EQ(held.use_count(), 2);
        Callback copy = f;
        EXPECT_EQ(held.use_count(), 3);
        Callback moved = std::move(f);
        EXPECT_EQ(held.use_count(), 3);
        EXPECT_FALSE(f);
        EXPECT_EQ(moved(1), 6);
        EXPECT_EQ(copy(2), 7);
        copy = moved; // the old target goes, the new one is copied
        EXPECT_EQ(held.use_count(), 3);
        moved = nullptr;
        EXPECT_EQ(held.use_count(), 2);
        copy = Callback{};
        EXPECT_EQ(held.use_count(), 1);
    }
    EXPECT_EQ(held.use_count(), 1);
}

TEST(InlineFunctionTest, AnEmptyStdFunctionOrNullPointerMakesAnEmptyOne) {
    EXPECT_FALSE(Callback(std::function<int(int)>{}));
    EXPECT_FALSE(Callback(static_cast<int (*)(int)>(nullptr)));
    EXPECT_EQ(Callback(std::function<int(int)>([](int x) { return x * 2; }))(4), 8);
}

} // namespace
