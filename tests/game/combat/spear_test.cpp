/*
 * Throws spears from the weapon pool at fighters, gear, bubbles and each other, then checks where
 * they end up, what damage they deal and how they return to the pool. Throw sets a spear going
 * from a point in a direction, on behalf of an owner; Frames lets it fly; then Hit, the
 * transform's parent and the fighter's Hp tell the outcome. A parent means the spear is stuck in
 * something, while a hit without a parent means it was deflected. The owner matters throughout,
 * since a spear ignores its own thrower, that thrower's bubble and the thrower's other spears.
 */
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/hinge_joint.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/gear.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_names.hpp"
#include "game/progression/config_tables.hpp"
#include "tests/support/arena_fixture.hpp"

#include <limits>

using Engine::Vec2;
using Valdrin::Role::BaseRole;
using Valdrin::Role::CharacterPart;
namespace GameConst = Valdrin::Utilities::GameConst;
using Valdrin::Weapon::BaseWeapon;

namespace {

class SpearTest : public Valdrin::Testing::ArenaTest {
protected:
    // Leaves only one part of a fighter able to be struck, so a hit lands exactly there.
    void OnlyPart(BaseRole& role, CharacterPart* keep) {
        // Every part is set anew, so the part kept by an earlier call is switched off again and
        // calls can follow one another without a reset.
        for (auto& part : role.BodyPart)
            if (part) part->EnableCollider(part.Get() == keep);
    }
    // Gives null when no part has that name, so check the result before using it.
    CharacterPart* PartNamed(BaseRole& role, const char* name) {
        for (auto& part : role.BodyPart)
            if (part && part->Object().Name() == name) return part.Get();
        return nullptr;
    }
    BaseWeapon* WeaponOf(Engine::SceneObject* o) { return o->GetComponent<BaseWeapon>(); }
    // Read from row 0 of the weapon sheet, the same index the tests pass to Throw, so the expected
    // damage follows the configured value.
    int SpearDamage() { return DefaultWeaponSheet::Get(0).baseDamage; }
};

} // namespace

TEST_F(SpearTest, DamageFollowsTheStruckPart) {
    BaseRole* dummy = TheDummy();
    ASSERT_NE(dummy, nullptr);
    struct Case {
        const char* part;
        Vec2 offset; // from the part's pivot to a point inside it
        float rate;
    };
    const Case cases[] = {{"Head", {0, 0}, 2.0f}, {"Torso", {0, 0.05f}, 1.5f}, {"LegFront", {0, -0.7f}, 1.0f}};
    for (const Case& c : cases) {
        CharacterPart* part = PartNamed(*dummy, c.part);
        ASSERT_NE(part, nullptr) << c.part;
        OnlyPart(*dummy, part);
        Vec2 target = PartPosition(*dummy, c.part) + c.offset;
        dummy->Hp = dummy->MaxHp; // each strike on a whole dummy, whatever the spear deals
        int before = dummy->Hp;
        // A level flight from 4 units to the left, started 0.05 high because the spear loses
        // height on the way. The player owns it, so the dummy is a valid target.
        Engine::SceneObject* spear = Throw(0, target + Vec2{-4, 0.05f}, {1, 0}, 900, ThePlayer());
        Frames(30);
        // With a base damage of 7, the head would lose 14, the torso 10 and the leg 7.
        EXPECT_EQ(before - dummy->Hp, BaseRole::DamageOf(SpearDamage(), c.rate)) << c.part;
        EXPECT_TRUE(WeaponOf(spear)->Hit());
        EXPECT_EQ(spear->GetTransform().Parent(), &part->GetTransform()) << "sticks in what it struck";
    }
    // The loop takes its expected value from DamageOf itself, so a wrong rounding would pass
    // there. This fixed number pins it down.
    EXPECT_EQ(BaseRole::DamageOf(7, 1.5f), 10) << "10.5 truncated";
}

TEST_F(SpearTest, PassesThroughItsThrowerAndItsOwnBubble) {
    auto* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    player->CreateProtection(5);
    Vec2 chest = PartPosition(*player, "Torso");
    // Starts 1 unit left of the chest and flies right and upwards, so it has to pass the player's
    // own body and then the bubble on its way out.
    Engine::SceneObject* spear = Throw(0, chest - Vec2{1, 0}, {1, 0.3f}, 900, player);
    Frames(20);
    BaseWeapon* w = WeaponOf(spear);
    EXPECT_FALSE(w->Hit()) << "its own body and bubble do not stop it";
    EXPECT_EQ(spear->GetTransform().Parent(), nullptr);
    EXPECT_EQ(player->Hp, player->MaxHp);
    ASSERT_TRUE(w->Trail);
    EXPECT_FALSE(w->Trail->ActiveSelf()) << "crossing the bubble costs the trail";
}

TEST_F(SpearTest, AnEnemySpearIsDeflectedByTheBubble) {
    auto* player = ThePlayer();
    player->CreateProtection(5);
    Vec2 chest = PartPosition(*player, "Torso");
    // The dummy owns this spear, which is why the bubble stops it where it let the player's own
    // through.
    Engine::SceneObject* spear = Throw(0, chest + Vec2{6, 0.2f}, {-1, 0}, 900, TheDummy());
    Frames(20);
    EXPECT_TRUE(WeaponOf(spear)->Hit());
    EXPECT_EQ(spear->GetTransform().Parent(), nullptr) << "deflected, not stuck";
    EXPECT_EQ(player->Hp, player->MaxHp);
}

TEST_F(SpearTest, TwoSpearsOfOneOwnerDoNotDeflectEachOther) {
    auto* player = ThePlayer();
    Vec2 mid{0, 8};
    Engine::SceneObject* a = Throw(0, mid + Vec2{-5, 0}, {1, 0}, 800, player);
    // The two fly at each other from 10 units apart with only 0.05 between their heights, so they
    // must meet.
    Engine::SceneObject* b = Throw(0, mid + Vec2{5, 0.05f}, {-1, 0}, 800, player);
    Frames(25);
    EXPECT_FALSE(WeaponOf(a)->Hit());
    EXPECT_FALSE(WeaponOf(b)->Hit());
    // The same meeting 3 units lower, clear of the first pair. Only the owner of the second spear
    // differs.
    Engine::SceneObject* c = Throw(0, mid + Vec2{-5, -3}, {1, 0}, 800, player);
    Engine::SceneObject* d = Throw(0, mid + Vec2{5, -2.95f}, {-1, 0}, 800, TheDummy());
    Frames(25);
    EXPECT_TRUE(WeaponOf(c)->Hit()) << "spears of different owners do";
    EXPECT_TRUE(WeaponOf(d)->Hit());
}

TEST_F(SpearTest, AHelmetTakesItsHitsAndFallsWithTheSpearsInIt) {
    auto* player = ThePlayer();
    int id = -1;
    // The helmet must survive at least one hit, or there would be no state between worn and broken
    // to check. If no row qualifies, id stays -1 and the assertion below stops the test.
    for (auto& [hid, row] : HelmetInfoSheet::GetDictionary())
        if (row.hitCount >= 2) {
            id = hid;
            break;
        }
    ASSERT_GE(id, 0);
    const int hits = HelmetInfoSheet::Get(id).hitCount;
    player->Equipment()->ChangeHelmet(id);
    // Kept as a pointer because WornHelmet() gives null once the helmet breaks, while the fallen
    // helmet is still examined afterwards.
    Valdrin::Item::Helmet* helmet = player->Equipment()->WornHelmet();
    ASSERT_NE(helmet, nullptr);
    std::vector<Engine::SceneObject*> spears;
    for (int i = 0; i < hits; ++i) {
        // Read again for each throw, so the aim follows the head wherever the last hit left it.
        Vec2 head = PartPosition(*player, "Head");
        spears.push_back(Throw(0, head + Vec2{5, 0.1f}, {-1, 0}, 900, TheDummy()));
        Frames(30);
        EXPECT_EQ(player->Hp, player->MaxHp) << "a spear in the helmet deals nothing";
        // With a hitCount of 3, the helmet must still be worn after hits 1 and 2, and only the
        // third breaks it off.
        if (i < hits - 1) {
            EXPECT_NE(helmet->Object().GetTransform().Parent(), nullptr) << "hit " << i + 1 << " of " << hits;
            EXPECT_TRUE(helmet->StandStill());
        }
    }
    EXPECT_FALSE(helmet->StandStill());
    EXPECT_EQ(helmet->Object().GetTransform().Parent(), nullptr) << "broken off";
    EXPECT_EQ(player->Equipment()->WornHelmet(), nullptr) << "the wearer forgets broken gear";
    for (auto* s : spears) EXPECT_TRUE(s->GetTransform().IsChildOf(helmet->GetTransform()));
    Vec2 fallFrom = helmet->GetTransform().Position();
    Frames(30);
    EXPECT_LT(helmet->GetTransform().Position().y, fallFrom.y - 1);
}

TEST_F(SpearTest, WhateverLeavesTheArenaInAnyDirectionGoesBackToItsPool) {
    auto& pool = Engine::PoolManager::Current()->Get(GameConst::WEAPON_POOL);
    const int before = pool.SpawnedCount();
    // As hard as the auto-aim throws, high above the fighters: out past either wall, the top,
    // or falling far beyond the end of the dead zone.
    const Vec2 directions[] = {{-1, 0}, {1, 0}, {0, 1}, {-1, 1.7f}, {1, 0.6f}, {1, -0.02f}, {-1, -0.05f}};
    // All seven start at the same point. Sharing one owner keeps them from deflecting each other
    // there.
    for (Vec2 d : directions) Throw(0, {0, 12}, d, 100000, TheDummy());
    // A helmet knocked off hard enough to fly over the wall (and into some of the spears).
    int id = HelmetInfoSheet::GetDictionary().begin()->first;
    ThePlayer()->Equipment()->ChangeHelmet(id);
    Valdrin::Item::Helmet* helmet = ThePlayer()->Equipment()->WornHelmet();
    ASSERT_NE(helmet, nullptr);
    Frames(1);
    // Knocked off by hand instead of by hits: it is freed from the head, made a dynamic body and
    // sent left at 400 units a second.
    helmet->GetTransform().SetParent(nullptr);
    helmet->GetTransform().SetPosition({0, 2});
    auto* body = helmet->GetComponent<Engine::RigidBody>();
    body->SetType(Engine::BodyType::Dynamic);
    body->SetVelocity({-400, 30});
    // Seven spears and the helmet make before + 8: gear is spawned from the weapon pool too, and
    // the first count was taken before the helmet was put on.
    ASSERT_EQ(pool.SpawnedCount(), before + static_cast<int>(std::size(directions)) + 1);
    Frames(60 * 3);
    EXPECT_EQ(pool.SpawnedCount(), before) << "every spear and the helmet are back";
}

TEST_F(SpearTest, DeathCollapsesTheRagDollAndExplosionUnchainsStruckParts) {
    BaseRole* dummy = TheDummy();
    dummy->TakeDamage(nullptr, 1000, 1);
    EXPECT_FALSE(dummy->IsAlive());
    // Death turns each part into a solid, dynamic body and keeps the joints enabled, so the body
    // falls as one chain. A part without a joint skips the last check.
    for (auto& part : dummy->BodyPart) {
        EXPECT_EQ(part->GetRigidBody()->Type(), Engine::BodyType::Dynamic) << part->Object().Name();
        EXPECT_FALSE(part->GetCollider()->IsTrigger());
        if (auto* joint = part->GetComponent<Engine::HingeJoint>()) {
            EXPECT_TRUE(joint->JointEnabled());
        }
    }
    CharacterPart* head = dummy->TheHeadPart.Get();
    // The mark has to be set before the explosion, which unchains marked parts only. The loop
    // below expects every joint but the head's to be enabled still.
    head->SetTakeForce();
    dummy->Explosion(false);
    for (auto& part : dummy->BodyPart)
        if (auto* joint = part->GetComponent<Engine::HingeJoint>()) {
            EXPECT_EQ(joint->JointEnabled(), part.Get() != head) << part->Object().Name();
        }
    // Disabling the joint does not show as a lost connection at once; the world is stepped before
    // IsConnected is read.
    Frames(2);
    EXPECT_FALSE(head->GetComponent<Engine::HingeJoint>()->IsConnected()) << "the head came off";

    // The leg's joint is still enabled from the explosion above, so it can show whether this
    // second one had any effect.
    dummy->IsInvulnerable = true;
    dummy->Explosion(true);
    EXPECT_TRUE(PartNamed(*dummy, "LegFront")->GetComponent<Engine::HingeJoint>()->JointEnabled())
        << "an invulnerable fighter ignores explosions";
}

TEST_F(SpearTest, PooledSpearsLeaveWithTheirHostAndComeBackClean) {
    BaseRole* dummy = TheDummy();
    OnlyPart(*dummy, PartNamed(*dummy, "Torso"));
    Engine::SceneObject* spear = Throw(0, PartPosition(*dummy, "Torso") + Vec2{-4, 0}, {1, 0}, 900, ThePlayer());
    Frames(20);
    ASSERT_TRUE(WeaponOf(spear)->Hit());
    // Taken before the host is destroyed. The spear hangs under the torso at that moment, and the
    // Ref would turn empty if it went down with the body.
    Engine::Ref<Engine::SceneObject> ref(spear);
    auto& pool = Engine::PoolManager::Current()->Get(GameConst::WEAPON_POOL);
    _world->Destroy(&dummy->Object());
    Frames(1);
    ASSERT_TRUE(ref) << "returned to its pool, not destroyed with the body";
    EXPECT_FALSE(pool.IsSpawned(spear));

    // Its fade had started when it stuck; thrown again it must not vanish mid-flight.
    Engine::SceneObject* again = Throw(0, {-10, 10}, {1, 0.2f}, 800, ThePlayer());
    // The pool has to hand out the very same instance, or the opacity check below would look at a
    // spear that never began to fade.
    EXPECT_EQ(again, spear);
    Frames(100);
    for (auto& shape : WeaponOf(again)->art) EXPECT_FLOAT_EQ(shape->Opacity, 1);
}

TEST(DamageArithmetic, SaturatesInsteadOfWrapping) {
    constexpr int MAX = std::numeric_limits<int>::max();
    struct Case {
        int base;
        float rate;
        int expected;
    };
    // 7 x 1.5 is 10.5 and is cut to 10. The largest int must stay as it is even at rate 1, because
    // as a float it rounds up to 2147483648, which no longer fits an int. Negative damage becomes
    // 0, so it cannot heal.
    const Case cases[] = {{7, 1.5f, 10}, {MAX, 2.0f, MAX}, {MAX, 1.0f, MAX}, {-5, 1.5f, 0}, {0, 2.0f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BaseRole::DamageOf(c.base, c.rate), c.expected) << c.base << " x " << c.rate;
}

TEST_F(SpearTest, AHitPastTheIntRangeKillsAndNeverHeals) {
    BaseRole* dummy = TheDummy();
    ASSERT_NE(dummy, nullptr);
    const int before = dummy->Hp;
    dummy->TakeDamage(nullptr, std::numeric_limits<int>::max(), GameConst::EXTEND_HEAD_DAMAGE_RATE);
    // The damage stops at the largest int. Starting from 100 hit points, for example, that leaves
    // -2147483547, which still fits; a wrapped value could come out positive and keep the dummy
    // alive.
    EXPECT_EQ(dummy->Hp, before - std::numeric_limits<int>::max());
    EXPECT_FALSE(dummy->IsAlive());
}
