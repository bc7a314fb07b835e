/*
 * Throws the intrinsic weapons that act in flight or on a bounce, runs the arena for a counted
 * number of frames, and checks scale, health, shield, shards and push against the weapons' own
 * fields and config tables. Waits are counted at 60 frames a second and end on a known side of the
 * moment under test. Several tests return a weapon to the pool and throw it again, because a
 * pooled object keeps its components and the fields a test wrote on them. Chance 100 arms a throw
 * for certain and chance 0 never does.
 */
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/intrinsics/bounce_weapon.hpp"
#include "game/intrinsics/launch_weapons.hpp"
#include "game/progression/config_tables.hpp"
#include "tests/game/intrinsics/intrinsic_fixture.hpp"

#include <cmath>

using Engine::SceneObject;
using Engine::Vec2;
using Valdrin::Role::BaseRole;
using Valdrin::Testing::IntrinsicTest;
using Valdrin::Utilities::WeaponIntrinsicType;
namespace Weapon = Valdrin::Weapon;

namespace {

constexpr int BIGGER = static_cast<int>(WeaponIntrinsicType::Bigger);
constexpr int BOUNCE = static_cast<int>(WeaponIntrinsicType::Bounce);
constexpr int SPLIT = static_cast<int>(WeaponIntrinsicType::Split);
constexpr int SHIELD = static_cast<int>(WeaponIntrinsicType::CreateShield);
constexpr int HEALING = static_cast<int>(WeaponIntrinsicType::HealingWeapon);

// Thrown high over the field, where it meets nothing for a while.
constexpr Vec2 SKY{-20, 14};

int Shards(Engine::World& world) {
    int n = 0;
    for (auto& o : world.Objects())
        if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->Name() == "Trident Shard (thrown)") ++n;
    return n;
}

} // namespace

TEST_F(IntrinsicTest, TheGrowingWeaponGrowsFromATenthOfASecondAfterLaunch) {
    SceneObject* spear = ArmedThrow(BIGGER, SKY, {1, 0.2f}, 300, ThePlayer());
    auto* grow = spear->GetComponent<Weapon::BecomeBiggerWeapon>();
    Frames(5);
    EXPECT_FLOAT_EQ(spear->GetTransform().LocalScale().x, 1) << "not before 0.1 s";
    // Counts the whole 0.1 s delay again although 5 frames have gone by, and adds 2, so the check
    // falls about 7 frames after the growth should be complete.
    Frames(static_cast<int>((grow->_timeScaling + 0.1f) * 60) + 2);
    EXPECT_FLOAT_EQ(spear->GetTransform().LocalScale().x, grow->_scaleRate);
    ASSERT_EQ(Effects("Bigger").size(), 1u);

    // At once, when the template says so.
    WeaponPool().Despawn(spear);
    // Written on the object while it waits in the pool, so it takes effect only if the next throw
    // gets this same object. Its chance is still the 100 set above.
    grow->_scaleImmediately = true;
    SceneObject* again = Throw(BIGGER, SKY, {1, 0.2f}, 300, ThePlayer());
    EXPECT_FLOAT_EQ(again->GetTransform().LocalScale().x, grow->_scaleRate);
}

TEST_F(IntrinsicTest, AGrowthNeverRunsOnAfterTheWeaponWentBackToItsPool) {
    SceneObject* spear = ArmedThrow(BIGGER, SKY, {1, 0.2f}, 300, ThePlayer());
    Frames(12);
    ASSERT_GT(spear->GetTransform().LocalScale().x, 1) << "growing";
    WeaponPool().Despawn(spear);
    // Chance 0 keeps the new throw from growing by itself; a scale above 1 afterwards could only
    // come from the growth begun in the last throw.
    SceneObject* again = ThrowWithChance(BIGGER, 0, SKY, {1, 0.2f}, 300, ThePlayer());
    ASSERT_EQ(again, spear);
    Frames(60);
    EXPECT_FLOAT_EQ(again->GetTransform().LocalScale().x, 1);
}

TEST_F(IntrinsicTest, TheHealingWeaponHealsALivingThrowerOnlyWhileItsThrowLasts) {
    auto* player = ThePlayer();
    // The conversion drops the fraction: 15 percent of 90 would give 13, not 13.5. It must come
    // out above 0, or the healed case would look like the two that heal nothing.
    const int heal =
        static_cast<int>(HealingWeaponSheet::Get(0).percent / 100.0f * static_cast<float>(player->MaxHp));
    ASSERT_GT(heal, 0);
    struct Case {
        const char* what;
        bool returnedEarly;
        bool ownerDead;
        int healed;
    };
    const Case cases[] = {{"heals 0.1 s after launch", false, false, heal},
                          {"the throw ended first", true, false, 0},
                          {"the thrower is dead", false, true, 0}};
    for (const Case& c : cases) {
        player->Hp = 10;
        BaseRole* owner = player;
        if (c.ownerDead) {
            owner = TheDummy();
            owner->Hp = 10;
            owner->State = Valdrin::Utilities::RoleState::Death;
        }
        const int before = owner->Hp;
        SceneObject* spear = ArmedThrow(HEALING, SKY, {1, 0.2f}, 300, owner);
        // 3 frames are 0.05 s and the 6 below bring it to 0.15 s, one check on each side of the
        // 0.1 s delay. The early return falls between them, before the heal is due.
        Frames(3);
        EXPECT_EQ(owner->Hp, before) << c.what << ": not at once";
        if (c.returnedEarly) WeaponPool().Despawn(spear);
        Frames(6);
        EXPECT_EQ(owner->Hp, before + c.healed) << c.what;
        WeaponPool().Despawn(spear);
        owner->State = Valdrin::Utilities::RoleState::Normal;
    }
    EXPECT_EQ(Effects("HealingWeapon").size(), 1u);
}

TEST_F(IntrinsicTest, TheShieldWeaponRaisesThePlayersBubbleForItsTime) {
    auto* player = ThePlayer();
    SceneObject* spear = ArmedThrow(SHIELD, SKY, {1, 0.2f}, 300, player);
    const float seconds = spear->GetComponent<Weapon::CreateShieldWeapon>()->_timeShieldExist;
    ASSERT_TRUE(player->_protection);
    EXPECT_TRUE(player->_protection->ActiveSelf());
    Frames(static_cast<int>(seconds * 60) - 5);
    EXPECT_TRUE(player->_protection->ActiveSelf());
    Frames(10);
    EXPECT_FALSE(player->_protection->ActiveSelf());
    ASSERT_EQ(Effects("CreateShield").size(), 1u);
    EXPECT_FLOAT_EQ(Effects("CreateShield")[0]["amount"].get<float>(), seconds);
}

TEST(SplitFan, StepsOfTheFanByNumberOfPieces) {
    struct Case {
        int numberSplit;
        std::vector<float> steps; // in units of the angle step
    };
    // An odd number has a middle piece at 0 and pairs on both sides. An even number starts half a
    // step off, so 4 pieces with a step of 10 lie at 5, -5, 15 and -15. 1 and 0 are treated as 2.
    const Case cases[] = {{3, {0, 1, -1}},    {5, {0, 1, -1, 2, -2}}, {4, {0.5f, -0.5f, 1.5f, -1.5f}},
                          {2, {0.5f, -0.5f}}, {1, {0.5f, -0.5f}},     {0, {0.5f, -0.5f}}};
    // Carried from case to case, so FanAngles has to replace what it finds; appending 5 angles to
    // the first 3 would fail the size check with 8.
    std::vector<float> angles;
    for (const Case& c : cases) {
        Weapon::SplitWeapon::FanAngles(c.numberSplit, 10, angles);
        ASSERT_EQ(angles.size(), c.steps.size()) << c.numberSplit;
        for (size_t i = 0; i < angles.size(); ++i)
            EXPECT_FLOAT_EQ(angles[i], c.steps[i] * 10) << c.numberSplit;
    }
}

TEST_F(IntrinsicTest, TheSplittingWeaponTurnsIntoAFanOfItsPlayersSpears) {
    // Follows the fan's rule that fewer than two pieces still make two.
    const int n = std::max(2, SplitWeaponSheet::Get(0).numberSplit);
    SceneObject* spear = ArmedThrow(SPLIT, SKY, {1, 0.3f}, 300, ThePlayer());
    auto* split = spear->GetComponent<Weapon::SplitWeapon>();
    Frames(static_cast<int>(split->_timeBeginSplitWeapon * 60) - 2);
    // Unlike any row of the plain spear: the shards must not strike as the plain spear.
    split->damage = 77;
    EXPECT_EQ(Shards(*_world), 0);
    Frames(4);
    EXPECT_EQ(Shards(*_world), n);
    EXPECT_TRUE(InWeaponPool(spear));
    ASSERT_EQ(Effects("Split").size(), 1u);
    EXPECT_EQ(Effects("Split")[0]["amount"], n);
    for (auto& o : _world->Objects())
        if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->Name() == "Trident Shard (thrown)") {
            auto* shard = o->GetComponent<Weapon::BaseWeapon>();
            EXPECT_TRUE(shard->CheckOwner(ThePlayer()));
            EXPECT_GT(shard->Body->Velocity().Length(), 1) << "pushed with the first launch's force";
            EXPECT_EQ(shard->damage, 77) << "as hard as the spear it split from";
        }
}

TEST_F(IntrinsicTest, ASplitNeverComesWhenTheThrowEndedOrWentStraightOut) {
    // Back in the pool before the split: the reused spear does not split.
    SceneObject* spear = ArmedThrow(SPLIT, SKY, {1, 0.3f}, 300, ThePlayer());
    Frames(3);
    WeaponPool().Despawn(spear);
    SceneObject* again = ThrowWithChance(SPLIT, 0, SKY, {1, 0.3f}, 300, ThePlayer());
    ASSERT_EQ(again, spear);
    Frames(60);
    EXPECT_EQ(Shards(*_world), 0);
    // A split sends its spear back to the pool, so one still in flight is a second sign that none
    // happened.
    EXPECT_FALSE(InWeaponPool(again));
    WeaponPool().Despawn(again);
    // A launch at rotation 0 never splits.
    ArmedThrow(SPLIT, SKY, {1, 0}, 300, ThePlayer());
    Frames(60);
    EXPECT_EQ(Shards(*_world), 0);
}

TEST_F(IntrinsicTest, ABounceTurnsAboutTheDepthAxisWithAThirdOfItsLastPush) {
    SceneObject* o = ArmedThrow(BOUNCE, SKY, {1, 0}, 90, ThePlayer());
    auto* bounce = o->GetComponent<Weapon::BounceWeapon>();
    ASSERT_EQ(o->GetTransform().Rotation(), 0);
    // Called directly, with no collision, so only the bounce changes the push: 90 becomes 30, then
    // 10.
    bounce->TakingIntrinsic(*TheDummy());
    EXPECT_FLOAT_EQ(bounce->BaseForce(), 30);
    EXPECT_TRUE(std::isfinite(o->GetTransform().Rotation())) << "rotation 0 still turns";
    EXPECT_LE(std::abs(o->GetTransform().Rotation()), bounce->_maxAngle);
    bounce->TakingIntrinsic(*TheDummy());
    EXPECT_FLOAT_EQ(bounce->BaseForce(), 10);
    auto bounces = Effects("Bounce");
    ASSERT_EQ(bounces.size(), 2u);
    EXPECT_FLOAT_EQ(bounces[1]["amount"].get<float>(), 10);
    // An enemy's bouncing weapon meets nothing more after a bounce.
    SceneObject* e = WeaponPool().Spawn(Valdrin::Content::ThrownWeaponTemplate(BOUNCE, false), SKY, 0);
    // The count has to be set before SetOwner, which is where an enemy's weapon decides whether it
    // arms.
    TheDummy()->FireCount = 3;
    e->GetComponent<Weapon::BounceWeapon>()->SetOwner(TheDummy());
    e->GetComponent<Weapon::BounceWeapon>()->TakingIntrinsic(*ThePlayer());
    EXPECT_FALSE(e->GetComponent<Engine::Collider>()->Enabled());
}

TEST_F(IntrinsicTest, ABounceStrikesEachFighterOnceAPass) {
    BaseRole* dummy = TheDummy();
    const Vec2 target = PartPosition(*dummy, "Torso") + Vec2{0, 0.05f};
    SceneObject* o = ArmedThrow(BOUNCE, target + Vec2{-4, 0.05f}, {1, 0}, 900, ThePlayer());
    Frames(40);
    EXPECT_EQ(Events("hit").size(), 1u) << "head, torso and limbs of one body are one blow";
    EXPECT_EQ(Effects("Bounce").size(), 1u);
    // 900 divided once by 3; a second bounce in the same pass would leave 100.
    EXPECT_FLOAT_EQ(o->GetComponent<Weapon::BounceWeapon>()->BaseForce(), 300);
    // Which part is met first is left open, so both the plain damage and 1.5 times it pass. Two
    // blows would take at least twice the plain damage and fail.
    const int blow = dummy->MaxHp - dummy->Hp;
    EXPECT_TRUE(blow == BounceWeaponSheet::Get(0).baseDamage ||
                blow == BaseRole::DamageOf(BounceWeaponSheet::Get(0).baseDamage, 1.5f))
        << blow;
}
