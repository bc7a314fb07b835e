/*
 * Checks the small helpers for key formatting, random ranges, vector arithmetic and calendar days,
 * along with one float constant. The random checks use fixed seeds, so they repeat exactly.
 */
#include "engine/core/random.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/foundation/game_key.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

using namespace Valdrin::Utilities;

TEST(GameKey, FormatsDecimalIds) {
    EXPECT_EQ(GameKey::Format(GameKey::KEY_PREFIX_WEAPON, 10), "weapon_10");
    EXPECT_EQ(GameKey::Format(GameKey::KEY_PREFIX_ACHIEVEMENT, 0), "achievement_0");
    // This key takes no id: the 3 is dropped and the key comes back unchanged.
    EXPECT_EQ(GameKey::Format(GameKey::KEY_GOLD, 3), "gold");
}

TEST(GameConst, SmallestFloatIsTheFirstSubnormal) {
    // Bit pattern 1 is the smallest positive float, 2^-149; comparing bits keeps the check exact.
    EXPECT_EQ(std::bit_cast<uint32_t>(GameConst::SMALLEST_FLOAT_BIGGER_THAN_ZERO), 1u);
}

TEST(GameHelper, RandomRanges) {
    Engine::Random::Shared().Seed(7);
    EXPECT_EQ(GameHelper::GetRandomInteger(0, 0, false), 0) << "an empty range gives its lower bound";
    // The flag decides whether the upper bound can come up: with it 2 to 5 are drawn, without it 2
    // to 4.
    bool sawMax = false, sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = GameHelper::GetRandomInteger(2, 5, true);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 5);
        sawMax |= v == 5;
        int w = GameHelper::GetRandomInteger(2, 5, false);
        ASSERT_LT(w, 5);
        sawMin |= w == 2;
        float f = GameHelper::GetRandomFloat(-1.5f, 1.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 1.5f);
        Engine::Vec2 r = GameHelper::Vector2Random(0, -3);
        ASSERT_LE(std::abs(r.x), 1.0f) << "a range of 0 or less counts as 1";
        ASSERT_LE(std::abs(r.y), 1.0f);
    }
    EXPECT_TRUE(sawMax);
    EXPECT_TRUE(sawMin);
    EXPECT_FLOAT_EQ(GameHelper::GetRandomFloat(3, 3), 3);
}

TEST(GameHelper, SameSeedSameSequence) {
    Engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        uint32_t x = a.NextU32();
        ASSERT_EQ(x, b.NextU32());
        // Two seeds may agree on a single draw, so one difference in 50 is enough.
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(GameHelper, VectorOperations) {
    // The Vec2 overloads set z to 0 instead of keeping the 5, while the Vec3 overload adds it as
    // usual.
    EXPECT_EQ(GameHelper::Vector3Add({1, 2, 5}, Engine::Vec2{1, 1}), (Engine::Vec3{2, 3, 0}));
    EXPECT_EQ(GameHelper::Vector3Add({1, 2, 5}, Engine::Vec3{1, 1, 1}), (Engine::Vec3{2, 3, 6}));
    EXPECT_EQ(GameHelper::Vector3Subtract({1, 2, 5}, Engine::Vec2{1, 1}), (Engine::Vec3{0, 1, 0}));
    // The angle is in degrees, counter-clockwise, and the 7 in z is dropped.
    Engine::Vec3 r = GameHelper::Rotate({1, 0, 7}, 90);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    EXPECT_EQ(r.z, 0);
}

TEST(GameHelper, SameDay) {
    struct Case {
        DateTime a, b;
        bool same;
    };
    // Calendar dates are compared, not elapsed time: two minutes across midnight are different
    // days, while 0:00:00 and 23:59:59 are the same one.
    const Case cases[] = {
        {{2026, 3, 1, 23, 59, 0}, {2026, 3, 2, 0, 1, 0}, false},
        {{2026, 3, 1, 0, 0, 0}, {2026, 3, 1, 23, 59, 59}, true},
        {{2026, 3, 1, 12, 0, 0}, {2025, 3, 1, 12, 0, 0}, false},
        {{2026, 3, 1, 12, 0, 0}, {2026, 4, 1, 12, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(GameHelper::IsSameDay(c.a, c.b), c.same);
}
