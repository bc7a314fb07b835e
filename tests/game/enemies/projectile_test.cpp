/*
 * Fires arrows and fireballs at a player, its armour and other weapons in the practice arena, and
 * checks damage, sticking, pooling, sounds and trace events. The fixture strips the player's
 * shield and helmet and keeps one launcher object; the shot helpers turn it towards the target and
 * hand its transform to the factory. A test then steps some frames and reads the outcome from the
 * roles, the object pools and the captured trace. The trace keeps growing during a test, so a
 * count meant for one shot has to be compared with a count taken before it.
 */
#include "engine/core/scene_object.hpp"
#include "engine/physics/hinge_joint.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/character_part.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/gear.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/projectile_templates.hpp"
#include "game/enemies/arrow.hpp"
#include "game/enemies/fireball.hpp"
#include "game/foundation/content_ids.hpp"
#include "game/foundation/game_names.hpp"
#include "game/progression/config_tables.hpp"
#include "tests/support/arena_fixture.hpp"
#include "tests/support/trace_capture.hpp"

#include <cmath>

using Engine::SceneObject;
using Engine::Vec2;
using Valdrin::Manager::Factory;
using Valdrin::Role::BaseRole;
using Valdrin::Role::CharacterPart;
namespace GameConst = Valdrin::Utilities::GameConst;
using Valdrin::Weapon::ArrowWeapon;
using Valdrin::Weapon::BaseWeapon;

namespace {

class ProjectileTest : public Valdrin::Testing::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // The lists must be filled before a test asks the factory for an arrow or fireball by
        // index. The base SetUp runs first because the next line already needs its world.
        Valdrin::Content::AuthorProjectiles(Factory::Instance().enemyWeaponData);
        _launcher = _world->CreateObject("Launcher");
        auto* player = ThePlayer();
        ASSERT_NE(player, nullptr);
        // Without armour a shot reaches the body part it is aimed at. Tests about helmets put one
        // back on themselves.
        player->Equipment()->RemoveShield();
        player->Equipment()->RemoveHelmet();
        Frames(1);
    }
    void TearDown() override {
        ArenaTest::TearDown();
    }

    // Both projectiles point left at rotation 0.
    void Aim(Vec2 from, Vec2 direction) {
        _launcher->GetTransform().SetPosition(from);
        // The half turn makes up for art that faces left. Direction (-1, 0) has angle 180 and
        // gives rotation 0; (-1, 1) has angle 135 and gives -45. Only the angle counts, so a
        // longer direction does not make a faster shot: speed is left to the force argument.
        _launcher->GetTransform().SetRotation(std::atan2(direction.y, direction.x) * Engine::RAD_TO_DEG - 180);
    }
    SceneObject* Arrow(Vec2 from, Vec2 direction, float force, BaseRole* owner, int variant = 0) {
        Aim(from, direction);
        return Factory::Instance().CreateArrow(variant, _launcher->GetTransform(), force, owner);
    }
    SceneObject* Fireball(Vec2 from, Vec2 direction, float force, BaseRole* owner) {
        Aim(from, direction);
        return Factory::Instance().CreateFireball(0, _launcher->GetTransform(), force, owner);
    }
    // Switches the named part's collider on and the others off, so no other limb can stop the shot
    // first. Because it sets both states, it can be called again with another name in the same
    // test. Empty slots are skipped.
    void OnlyPart(BaseRole& role, const char* keep) {
        for (auto& part : role.BodyPart)
            if (part) part->EnableCollider(part->Object().Name() == keep);
    }
    // Gives null for an unknown name, and the callers dereference the result at once, so the name
    // must match a part exactly.
    CharacterPart* PartNamed(BaseRole& role, const char* name) {
        for (auto& part : role.BodyPart)
            if (part && part->Object().Name() == name) return part.Get();
        return nullptr;
    }
    // True while the object is out in use; the tests read false as "it went back to the pool".
    bool InWeaponPool(SceneObject* o) {
        return Engine::PoolManager::Current()->Get(GameConst::WEAPON_POOL).IsSpawned(o);
    }
    // A snapshot of this moment: an explosion that has already been destroyed or switched off is
    // not counted, so ask soon after the impact.
    int LiveExplosions() {
        int n = 0;
        for (auto& o : _world->Objects())
            if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->Name() == "Explosion") ++n;
        return n;
    }
    int EventsNamed(const std::string& name) {
        return static_cast<int>(_trace.Events(name).size());
    }
    int LiveEffects() { return Engine::PoolManager::Current()->Get(GameConst::EFFECT_POOL).SpawnedCount(); }
    // Sound events share one event type and differ in their "name" field, which must be present in
    // each of them.
    int SoundsNamed(const std::string& name) {
        int n = 0;
        for (const auto& j : _trace.Events("sound"))
            if (j["name"] == name) ++n;
        return n;
    }

    Valdrin::Testing::TraceCapture _trace;
    SceneObject* _launcher = nullptr;
};

} // namespace

TEST_F(ProjectileTest, AnArrowSticksAndDamagesByPart) {
    auto* player = ThePlayer();
    const int damage = EnemyWeaponConfigSheet::Get(Valdrin::Content::ENEMY_WEAPON_ARROW).damage;
    ASSERT_GT(damage, 0);
    struct Case {
        const char* part;
        Vec2 offset;
        float rate;
    };
    // The offset moves the aim point from the part's own position, and the rate multiplies the
    // table damage: a head hit is expected to cost DamageOf(damage, 2), a leg hit DamageOf(damage,
    // 1).
    const Case cases[] = {{"Head", {0, 0}, 2.0f}, {"Torso", {0, 0.05f}, 1.5f}, {"LegFront", {0, -0.7f}, 1.0f}};
    for (const Case& c : cases) {
        // Healing between cases keeps the losses from adding up and killing the player before the
        // last part is tried.
        player->Recovery(player->MaxHp);
        OnlyPart(*player, c.part);
        Vec2 target = PartPosition(*player, c.part) + c.offset;
        int before = player->Hp;
        // The arrow starts 3 units to the right and flies left, level with the aim point, so it
        // meets the part from the side.
        SceneObject* arrow = Arrow(target + Vec2{3, 0}, {-1, 0}, 1500, TheDummy());
        ASSERT_NE(arrow, nullptr);
        Frames(20);
        EXPECT_EQ(before - player->Hp, BaseRole::DamageOf(damage, c.rate)) << c.part;
        EXPECT_TRUE(arrow->GetComponent<BaseWeapon>()->Hit()) << c.part;
        // Being parented to the part is what "stuck" means here: the arrow then moves with the
        // limb.
        EXPECT_EQ(arrow->GetTransform().Parent(), &PartNamed(*player, c.part)->GetTransform()) << c.part;
    }
}

TEST_F(ProjectileTest, AnArrowInAHelmetDealsNothingButTheHelmetFeelsIt) {
    auto* player = ThePlayer();
    int id = -1;
    // Looks for a helmet that a single hit breaks. If several qualify the last one visited is
    // used; if none does, the test is skipped rather than failed.
    for (auto& [hid, row] : HelmetInfoSheet::GetDictionary())
        if (row.hitCount == 1) id = hid;
    if (id < 0) GTEST_SKIP() << "no one-hit helmet in the tables";
    player->Equipment()->ChangeHelmet(id);
    Valdrin::Item::Helmet* helmet = player->Equipment()->WornHelmet();
    ASSERT_NE(helmet, nullptr);
    Frames(1);
    SceneObject* arrow = Arrow(helmet->GetTransform().Position() + Vec2{3, 0.2f}, {-1, 0}, 1500, TheDummy());
    Frames(20);
    EXPECT_EQ(player->Hp, player->MaxHp);
    // Accepts the arrow at any depth below the helmet, not just as its direct child.
    EXPECT_TRUE(arrow->GetTransform().IsChildOf(helmet->GetTransform()));
    EXPECT_FALSE(helmet->StandStill()) << "the force of the hit broke the one-hit helmet off";
}

TEST_F(ProjectileTest, AnArrowOfADeadShooterSticksHarmlessly) {
    auto* player = ThePlayer();
    BaseRole* shooter = TheDummy();
    OnlyPart(*player, "Torso");
    SceneObject* arrow = Arrow(PartPosition(*player, "Torso") + Vec2{3, 0.05f}, {-1, 0}, 1500, shooter);
    // No frame runs between the shot and this blow, so the shooter is alive at launch and dead by
    // the time the arrow lands.
    shooter->TakeDamage(nullptr, 100000, 1);
    ASSERT_FALSE(shooter->IsAlive());
    Frames(20);
    EXPECT_EQ(player->Hp, player->MaxHp);
    EXPECT_TRUE(arrow->GetComponent<BaseWeapon>()->Hit());
    EXPECT_EQ(arrow->GetTransform().Parent(), &PartNamed(*player, "Torso")->GetTransform());
    // The arrow has to be given time to fade; asked right after the hit, the pool would still
    // count it as in use.
    Frames(60 * 3);
    EXPECT_FALSE(InWeaponPool(arrow)) << "it still fades from the living player and goes back";
}

TEST_F(ProjectileTest, ArrowsInFlightWhenThePlayerDiesHurtNothing) {
    auto* player = ThePlayer();
    // Read while the player still stands, because the body moves once it dies.
    const Vec2 torso = PartPosition(*player, "Torso");
    player->TakeDamage(nullptr, 1000000, 1);
    ASSERT_FALSE(player->IsAlive());
    Frames(1);
    // All three baselines are taken after the killing blow, so its own hit and blood are not
    // blamed on the volley.
    const int hp = player->Hp;
    const int hitsBefore = EventsNamed("hit");
    const int bloodBefore = LiveEffects();
    // A volley at where the body falls: head height, chest height and the ground.
    for (float dy : {1.0f, 0.0f, -1.0f, -1.8f})
        Arrow(torso + Vec2{3, dy}, {-1, 0}, 1500, TheDummy());
    Frames(30);
    EXPECT_EQ(EventsNamed("hit"), hitsBefore) << "a dead body is struck, not hit";
    EXPECT_EQ(LiveEffects(), bloodBefore) << "and does not bleed";
    EXPECT_EQ(player->Hp, hp);
}

TEST_F(ProjectileTest, AnArrowTiltsUpWhileRisingAndDownWhileFalling) {
    // Up and to the left is rotation -45. For a shot flying left, negative tilt is nose up and
    // positive is nose down, so over the whole arc the tilt should climb from -45 through 0. The
    // low force lets it reach the top within the loop below.
    SceneObject* o = Arrow({2, 4}, {-1, 1}, 120, TheDummy());
    auto* arrow = o->GetComponent<ArrowWeapon>();
    Frames(2);
    EXPECT_NEAR(arrow->Tilt(), -45, 3) << "launched up-left at 45 degrees";
    float last = arrow->Tilt();
    bool crossed = false;
    // The frame limit turns an arrow that never levels out into a failure of the check on crossed
    // instead of an endless loop.
    for (int i = 0; i < 120 && !crossed; ++i) {
        Frames(1);
        ASSERT_FALSE(arrow->Hit());
        EXPECT_GE(arrow->Tilt(), last - 1e-3f) << "the nose only drops";
        EXPECT_NEAR(o->GetTransform().Rotation(), arrow->Tilt(), 1e-3f);
        // Catches the single frame in which the sign changes, for example from -1 to 0.5. That
        // step of 1.5 passes; a snap from -20 to 5 would not.
        if (last < 0 && arrow->Tilt() >= 0) {
            crossed = true;
            EXPECT_LT(arrow->Tilt() - last, 6.0f) << "level at the top of the arc, not a jump";
        }
        last = arrow->Tilt();
    }
    EXPECT_TRUE(crossed);
    Frames(20);
    EXPECT_GT(arrow->Tilt(), 10) << "falling: tilted down";
}

TEST_F(ProjectileTest, AFireballKillsOutrightAndBlowsTheBodyApart) {
    auto* player = ThePlayer();
    OnlyPart(*player, "LegFront");
    SceneObject* fireball = Fireball(PartPosition(*player, "LegFront") + Vec2{3, -0.7f}, {-1, 0}, 1500, TheDummy());
    ASSERT_NE(fireball, nullptr);
    Frames(15);
    EXPECT_FALSE(player->IsAlive()) << "a limb hit at rate 1 is still a million damage";
    // Unlike an arrow, which stays in the body for a while, the fireball must already be back in
    // its pool.
    EXPECT_FALSE(InWeaponPool(fireball)) << "returned at once";
    EXPECT_EQ(LiveExplosions(), 1);
    for (auto& part : player->BodyPart)
        if (auto* joint = part->GetComponent<Engine::HingeJoint>()) {
            EXPECT_FALSE(joint->JointEnabled()) << part->Object().Name() << " came off";
        }
}

TEST_F(ProjectileTest, AFireballOnAHelmetKillsTheWearerThroughTheExplosion) {
    auto* player = ThePlayer();
    // Any helmet will do, so the first in the table is taken; the table must not be empty.
    int id = HelmetInfoSheet::GetDictionary().begin()->first;
    player->Equipment()->ChangeHelmet(id);
    Valdrin::Item::Helmet* helmet = player->Equipment()->WornHelmet();
    ASSERT_NE(helmet, nullptr);
    Frames(1);
    bool damaged = false;
    // The explosion's death shows as a change of exactly minus MaxHp. With a MaxHp of 100, a
    // change of -100 leaves the flag alone and -30 sets it. The handler refers to a local
    // variable, so the Unsubscribe at the end must be reached: an ASSERT placed in between could
    // return early and skip it.
    player->OnHpChange.Subscribe(this, [&](int delta) { damaged = damaged || delta != -player->MaxHp; });
    SceneObject* fb = Fireball(helmet->GetTransform().Position() + Vec2{3, 0.2f}, {-1, 0}, 1500, TheDummy());
    Frames(15);
    EXPECT_FALSE(InWeaponPool(fb));
    EXPECT_FALSE(player->IsAlive());
    EXPECT_FALSE(damaged) << "the helmet took the hit: only the explosion's death";
    EXPECT_EQ(player->Hp, 0);
    player->OnHpChange.Unsubscribe(this);
}

TEST_F(ProjectileTest, AFireballOnTheBubbleExplodesHarmlessly) {
    auto* player = ThePlayer();
    player->CreateProtection(5);
    Frames(1);
    SceneObject* fireball = Fireball(PartPosition(*player, "Torso") + Vec2{6, 0.2f}, {-1, 0}, 1500, TheDummy());
    Frames(20);
    EXPECT_TRUE(player->IsAlive());
    EXPECT_EQ(player->Hp, player->MaxHp);
    // Full health alone could also mean a miss; the pool return and the one explosion prove that
    // the fireball struck something.
    EXPECT_FALSE(InWeaponPool(fireball));
    EXPECT_EQ(LiveExplosions(), 1);
}

TEST_F(ProjectileTest, AFireballAndAPlayerSpearDestroyEachOther) {
    // The two weapons start 4 units either side of this point and fly at each other with equal
    // force.
    Vec2 mid{0, 8};
    SceneObject* spear = Throw(0, mid + Vec2{-4, 0}, {1, 0}, 1500, ThePlayer());
    SceneObject* fireball = Fireball(mid + Vec2{4, 0.05f}, {-1, 0}, 1500, TheDummy());
    Frames(20);
    EXPECT_FALSE(InWeaponPool(spear));
    EXPECT_FALSE(InWeaponPool(fireball));
    EXPECT_EQ(LiveExplosions(), 1) << "one explosion for both";
}

TEST_F(ProjectileTest, ASpearStrikingAFireballIsDeflectedSilently) {
    Vec2 mid{0, 8};
    SceneObject* fireball = Fireball(mid + Vec2{4, 0.05f}, {-1, 0}, 1500, TheDummy());
    // A fireball that does not react shows what the spear alone does with it.
    fireball->GetComponent<BaseWeapon>()->SetEnabled(false);
    SceneObject* spear = Throw(0, mid + Vec2{-4, 0}, {1, 0}, 1500, ThePlayer());
    const int hitSounds = SoundsNamed("WeaponHit");
    Frames(20);
    auto* weapon = spear->GetComponent<BaseWeapon>();
    EXPECT_TRUE(weapon->Hit());
    // A weapon that sticks gets a parent, so a null parent together with the hit flag means it
    // bounced off.
    EXPECT_EQ(spear->GetTransform().Parent(), nullptr) << "deflected, not stuck";
    EXPECT_EQ(SoundsNamed("WeaponHit"), hitSounds);

    // An arrow does the same, and any other weapon rings.
    SceneObject* arrow = Arrow(mid + Vec2{-4, -3}, {1, 0}, 1500, ThePlayer());
    SceneObject* spear2 = Throw(0, mid + Vec2{4, -2.95f}, {-1, 0}, 1500, TheDummy());
    Frames(20);
    EXPECT_TRUE(arrow->GetComponent<BaseWeapon>()->Hit());
    EXPECT_TRUE(spear2->GetComponent<BaseWeapon>()->Hit());
    EXPECT_GT(SoundsNamed("WeaponHit"), hitSounds);
}

// An enemy's weapon knocking the player's out of the air is told plainly, once, where they met:
// the heavier clang, a burst and "Blocked!". Two enemy weapons, or the player's against a
// fireball, stay as they were.
TEST_F(ProjectileTest, AnEnemyWeaponBlockingThePlayersSpearClashesWhereTheyMeet) {
    struct Case {
        const char* Name;
        bool PlayersSpear;
        int Clashes;
    };
    // The last number is the expected count of clash events, of shield sounds and of tags alike.
    const Case cases[] = {{"player's spear against an arrow", true, 1}, {"an enemy's spear against an arrow", false, 0}};
    Vec2 mid{0, 8};
    for (const Case& c : cases) {
        // Counted afresh for each case, because the trace still holds the events of the case
        // before.
        const int clashes = EventsNamed("clash"), clangs = SoundsNamed("WeaponHitShield");
        Valdrin::Role::BaseRole* thrower = c.PlayersSpear ? static_cast<BaseRole*>(ThePlayer()) : nullptr;
        SceneObject* spear = Throw(0, mid + Vec2{-4, 0}, {1, 0}, 1500, thrower);
        Arrow(mid + Vec2{4, 0.05f}, {-1, 0}, 1500, TheDummy());
        Frames(8);
        EXPECT_EQ(EventsNamed("clash") - clashes, c.Clashes) << c.Name;
        EXPECT_EQ(SoundsNamed("WeaponHitShield") - clangs, c.Clashes) << c.Name;
        int blocked = 0;
        for (auto& o : _world->Objects())
            if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->Name() == "BlockedTag") {
                ++blocked;
                EXPECT_LT(Vec2::Distance(o->GetTransform().Position(), mid), 3.0f) << c.Name << ": over the meeting";
            }
        EXPECT_EQ(blocked, c.Clashes) << c.Name;
        EXPECT_TRUE(spear->GetComponent<BaseWeapon>()->Hit()) << c.Name << ": knocked aside either way";
        // Lets the tag of this clash disappear. The next case expects none and would otherwise
        // count this one.
        Frames(90);
        mid.y -= 4;
    }
    // Taken over both cases: one clash from the first and none from the second.
    const auto clash = _trace.Events("clash");
    ASSERT_EQ(clash.size(), 1u);
    EXPECT_EQ(clash[0]["weapon"], 0);
}

TEST_F(ProjectileTest, TemplatesCarryTheirTableIds) {
    auto& data = Factory::Instance().enemyWeaponData;
    // The loops below index the templates and the id tables with the same k, so unequal sizes must
    // stop the test here.
    ASSERT_EQ(data.Arrows.size(), Valdrin::Content::ARROW_WEAPON_IDS.size());
    ASSERT_EQ(data.Fireballs.size(), Valdrin::Content::FIREBALL_WEAPON_IDS.size());
    for (size_t k = 0; k < data.Arrows.size(); ++k) {
        SceneObject* o = Arrow({0, 10}, {-1, 0}, 100, TheDummy(), static_cast<int>(k));
        ASSERT_NE(o->GetComponent<ArrowWeapon>(), nullptr);
        EXPECT_EQ(o->GetComponent<BaseWeapon>()->id, Valdrin::Content::ARROW_WEAPON_IDS[k]);
        EXPECT_FLOAT_EQ(o->GetComponent<Engine::RigidBody>()->Mass(), Valdrin::Content::ARROW_MASS);
    }
    for (size_t k = 0; k < data.Fireballs.size(); ++k) {
        // Calls the factory directly because the Fireball helper always asks for variant 0. The
        // launcher keeps the aim of the last arrow, which is of no matter here.
        SceneObject* o = Factory::Instance().CreateFireball(static_cast<int>(k), _launcher->GetTransform(), 100, TheDummy());
        ASSERT_NE(o->GetComponent<Valdrin::Weapon::FireballWeapon>(), nullptr);
        EXPECT_EQ(o->GetComponent<BaseWeapon>()->id, Valdrin::Content::FIREBALL_WEAPON_IDS[k]);
    }
    EXPECT_FALSE(Valdrin::Content::ArrowTemplate(5).Build);
}
