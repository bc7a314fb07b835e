/*
 * Drives enemies through spawning, being hit, dying and dropping what they hold, and checks
 * health, gold, headshot and kill counts, gear and physics after each step. The fixture parks two
 * spears out of reach, one thrown by the player and one with no owner, and tests pass them
 * straight to TakeDamage so the outcome depends on the striker and the damage rate rather than on
 * aim. Place spawns an enemy and runs its first frames, so a test that depends on the level or on
 * a boss event sets that up beforehand. Only the helmet test throws real spears at a target.
 */
#include "engine/physics/hinge_joint.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/enemy_equipment.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/gear.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/enemy_templates.hpp"
#include "game/content/gear_templates.hpp"
#include "game/foundation/content_ids.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/config_tables.hpp"
#include "tests/support/arena_fixture.hpp"

namespace Valdrin::Testing {
namespace {

using Role::EnemyRole;
namespace GameConst = Utilities::GameConst;

// Counters in GameData and the pools are shared with the rest of the arena, so tests read them
// before acting and compare the difference instead of expecting absolute values.
class EnemyRoleTest : public ArenaTest {
protected:
    // The base set-up comes first because Throw needs the arena and its player. The gear templates
    // must be in place before an enemy is placed with a chance of gear, or before AddHelmet is
    // called.
    void SetUp() override {
        ArenaTest::SetUp();
        Manager::EnemyEquipment::Instance().data = Content::GearTemplates();
        // A player spear and an enemy spear parked far above the field, to pass as the striking weapon.
        _playerWeapon = Throw(0, {0, 200}, {1, 0}, 0, ThePlayer())->GetComponent<Weapon::BaseWeapon>();
        // A null owner makes this count as a weapon that is not the player's; the hits it deals
        // are expected to earn no gold, kills or headshots.
        _enemyWeapon = Throw(0, {5, 200}, {1, 0}, 0, nullptr)->GetComponent<Weapon::BaseWeapon>();
    }
    // Handlers subscribed with this fixture as their key capture locals of the test body by
    // reference. Those locals are gone by now, so both events are dropped before the arena is torn
    // down, in case anything raises them on the way.
    void TearDown() override {
        UI::GameplayUI::OnBossDie.Unsubscribe(this);
        UI::GameplayUI::OnBossShowOff.Unsubscribe(this);
        ArenaTest::TearDown();
    }

    // An enemy of the template on the right, with no random gear unless asked for.
    EnemyRole* Place(const Engine::Template& t, int chanceToHelmet = 0, Engine::Vec2 at = {18, -10}) {
        // The chances are written between Instantiate and the first frames because random gear is
        // handed out during those frames; set after Frames(2), they would come too late to matter.
        EnemyRole* role = _world->Instantiate(t, at)->GetComponent<EnemyRole>();
        role->ChanceToHelmet = chanceToHelmet;
        role->ChanceToShield = 0;
        Frames(2);
        return role;
    }
    // Counts what is out of the pool at this moment, so a reading holds only next to another taken
    // a few calls away, with no frames between in which an effect could go back.
    int EffectsSpawned() { return Engine::PoolManager::Current()->Get(GameConst::EFFECT_POOL).SpawnedCount(); }
    // Every hit also floats its damage value from the same pool.
    static constexpr int DAMAGE_TAG = 1;

    Weapon::BaseWeapon* _playerWeapon = nullptr;
    Weapon::BaseWeapon* _enemyWeapon = nullptr;
};

// The head rate doubles the blow, so 3 damage takes 6 health. The only new effect is the floating
// damage value, and gold stays at 0 because the enemy survives.
TEST_F(EnemyRoleTest, NonLethalPlayerHeadHitCountsHeadshotAndShowsNoWonderTag) {
    EnemyRole* enemy = Place(Content::CasterTemplate());
    auto& data = Manager::GameData::Instance();
    const int headshots = data.NumberHeadshot();
    const int hp = enemy->Hp;
    const int effects = EffectsSpawned();
    enemy->TakeDamage(_playerWeapon, 3, GameConst::EXTEND_HEAD_DAMAGE_RATE);
    EXPECT_EQ(enemy->Hp, hp - 6);
    EXPECT_TRUE(enemy->IsAlive());
    EXPECT_EQ(data.NumberHeadshot(), headshots + 1);
    EXPECT_EQ(EffectsSpawned(), effects + DAMAGE_TAG);
    EXPECT_EQ(enemy->GoldDropped(), 0);
}

// The same blow from the ownerless spear spawns two effects, the damage value and the wonder tag,
// while the headshot counter stays put.
TEST_F(EnemyRoleTest, EnemyWeaponHitShowsWonderTagAndCountsNothing) {
    EnemyRole* enemy = Place(Content::CasterTemplate());
    auto& data = Manager::GameData::Instance();
    const int headshots = data.NumberHeadshot();
    const int effects = EffectsSpawned();
    enemy->TakeDamage(_enemyWeapon, 3, GameConst::EXTEND_HEAD_DAMAGE_RATE);
    EXPECT_TRUE(enemy->IsAlive());
    EXPECT_EQ(EffectsSpawned(), effects + DAMAGE_TAG + 1);
    EXPECT_EQ(data.NumberHeadshot(), headshots);
}

// One kill and its expected outcome. A player's kill of a plain enemy pays 4, or 8 by a head hit,
// and a boss doubles both: 8 for a limb, 16 for the head. Another weapon's kill pays 0 and leaves
// the head on, even at the head rate.
struct KillCase {
    const char* Name;
    bool Boss;
    bool ByPlayer;
    float Rate;
    int Gold;
    bool HeadOff;
};

class EnemyKillTest : public EnemyRoleTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(EnemyKillTest, PaysGoldTearsHeadAndRaisesBossDeathOnce) {
    const KillCase& c = GetParam();
    int bossDeaths = 0;
    UI::GameplayUI::OnBossDie.Subscribe(this, [&] { ++bossDeaths; });
    EnemyRole* enemy = Place(c.Boss ? Content::BossTemplate(0) : Content::ArcherTemplate());
    auto& data = Manager::GameData::Instance();
    const int kills = data.NumberKilledEnemy();
    // The damage is far beyond any health here, so even the 1.0 rate kills in one blow and the
    // rate affects just the gold and the head.
    enemy->TakeDamage(c.ByPlayer ? _playerWeapon : _enemyWeapon, 100000, c.Rate);
    EXPECT_FALSE(enemy->IsAlive());
    EXPECT_EQ(enemy->GoldDropped(), c.Gold);
    EXPECT_EQ(data.NumberKilledEnemy(), kills + (c.ByPlayer ? 1 : 0));
    EXPECT_EQ(bossDeaths, c.Boss ? 1 : 0);
    // A torn head keeps its joint component with the joint switched off, so the test requires the
    // component to exist and then reads its enabled flag.
    auto* headJoint = enemy->TheHeadPart->GetComponent<Engine::HingeJoint>();
    ASSERT_NE(headJoint, nullptr);
    EXPECT_EQ(!headJoint->JointEnabled(), c.HeadOff);
    // A second blow on the body changes nothing.
    enemy->TakeDamage(_playerWeapon, 100000, GameConst::EXTEND_HEAD_DAMAGE_RATE);
    EXPECT_EQ(enemy->GoldDropped(), c.Gold);
    EXPECT_EQ(bossDeaths, c.Boss ? 1 : 0);
}

// The last argument turns Name into the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kills, EnemyKillTest,
    ::testing::Values(KillCase{"HeadshotByPlayer", false, true, 2.0f, 8, true},
                      KillCase{"TorsoByPlayer", false, true, 1.5f, 4, false},
                      KillCase{"HeadByEnemyWeapon", false, false, 2.0f, 0, false},
                      KillCase{"BossHeadshotByPlayer", true, true, 2.0f, 16, true},
                      KillCase{"BossLimbByPlayer", true, true, 1.0f, 8, false},
                      KillCase{"BossByEnemyWeapon", true, false, 1.5f, 0, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EnemyRoleTest, DeadRagDollComesToRestAsleepAndABlastThrowsItAgain) {
    // The parts of one doll never push at each other against their joints, so a body lying
    // there comes to rest and stops costing the physics anything; it still answers a blast.
    EnemyRole* enemy = Place(Content::CasterTemplate());
    enemy->TakeDamage(_playerWeapon, 100000, 1);
    // Kept lying there past its usual six seconds; its limbs swing on a while, smaller and
    // smaller, then the doll sleeps.
    enemy->StopAllRoutines();
    // Stopping the routines above also cancels the body's removal; without that, the parts read
    // below would be gone long before the 25 seconds are up.
    Seconds(25);
    for (auto& part : enemy->BodyPart) {
        ASSERT_TRUE(part);
        EXPECT_FALSE(part->GetRigidBody()->IsAwake()) << part->Object().Name();
    }
    Engine::Transform& torso = enemy->BodyPart.front()->GetTransform();
    const Engine::Vec2 lying = torso.Position();
    // Each part gets the same upward push, so the doll rises as a whole. Six frames are 0.1 s, by
    // which time the torso must be more than 0.2 units above where it lay.
    for (auto& part : enemy->BodyPart)
        part->TakeForce(nullptr, {0, 1}, {0, 2000});
    Frames(6);
    EXPECT_GT(torso.Position().y, lying.y + 0.2f);
}

TEST_F(EnemyRoleTest, HelmetBreaksOnFirstHitAndThatSpearDealsNoDamage) {
    EnemyRole* enemy = Place(Content::CasterTemplate());
    Manager::EnemyEquipment::Instance().AddHelmet(0, enemy, 1);
    Item::Helmet* helmet = enemy->GetHelmet();
    ASSERT_NE(helmet, nullptr);
    ASSERT_TRUE(helmet->IsWornBy(enemy));
    const int hp = enemy->Hp;
    Engine::Vec2 head = enemy->TheHeadPart->GetTransform().Position();
    // The spear starts 4 units left of the head and slightly above it, flying level, so half a
    // second is enough for it to arrive. The head's position is read again before the second throw
    // because the first hit may have moved the enemy.
    Throw(0, head + Engine::Vec2{-4, 0.1f}, {1, 0}, 1500, ThePlayer());
    Frames(30);
    EXPECT_FALSE(helmet->IsWornBy(enemy));
    EXPECT_EQ(enemy->Hp, hp);
    EXPECT_TRUE(enemy->IsAlive());
    // The bare head takes the next spear.
    head = enemy->TheHeadPart->GetTransform().Position();
    Throw(0, head + Engine::Vec2{-4, 0.1f}, {1, 0}, 1500, ThePlayer());
    Frames(30);
    EXPECT_LT(enemy->Hp, hp);
}

TEST_F(EnemyRoleTest, BossNeverGetsRandomGearButAnEnemyWithFullChanceDoes) {
    int showOffs = 0;
    // Subscribed before the boss is placed, since the show-off is raised while Place runs its
    // frames and a later handler would miss it.
    UI::GameplayUI::OnBossShowOff.Subscribe(this, [&] { ++showOffs; });
    // Both enemies are given a chance of 100, so the difference comes from their kind. The boss
    // also has its own chance reset to 0, which is checked below.
    EnemyRole* boss = Place(Content::BossTemplate(1), 100, {18, -10});
    EnemyRole* archer = Place(Content::ArcherTemplate(), 100, {10, -10});
    EXPECT_EQ(boss->GetHelmet(), nullptr);
    EXPECT_EQ(boss->GetShield(), nullptr);
    EXPECT_EQ(boss->ChanceToHelmet, 0);
    EXPECT_EQ(showOffs, 1);
    ASSERT_NE(archer->GetHelmet(), nullptr);
    EXPECT_TRUE(archer->GetHelmet()->IsWornBy(archer));
    EXPECT_EQ(archer->GetShield(), nullptr); // archers never carry a shield
}

TEST_F(EnemyRoleTest, HealthFollowsTheLevelRuleAndItsCaps) {
    auto& data = Manager::GameData::Instance();
    // The level is set before either enemy is placed because maximum health is worked out from it
    // at spawn. At level 200 the archer stops at the cap, while the boss goes beyond it by the
    // rule 5 * 200 - 5, which adds 995 to its configured health.
    data.SetLevel(200);
    EnemyRole* archer = Place(Content::ArcherTemplate());
    EnemyRole* boss = Place(Content::BossTemplate(0), 0, {10, -10});
    EXPECT_EQ(archer->MaxHp, GameConst::ENEMY_MAX_HP_THRESHOLD);
    EXPECT_EQ(boss->MaxHp, EnemyConfigSheet::Get(Content::ENEMY_CONFIG_BOSS_ARCHER).maxHp + 5 * 200 - 5);
    EXPECT_TRUE(boss->IsBoss);
}

} // namespace
} // namespace Valdrin::Testing

namespace Valdrin::Testing {
namespace {

// The held piece's drawn opacity (its shapes fade together).
float PieceOpacity(const Engine::SceneObject& piece) {
    // A piece with no shapes gives -1, which no real opacity can equal, so both the fully drawn
    // check and the above-zero check fail on it.
    std::vector<Engine::ShapeRenderer*> shapes;
    piece.GetComponentsInChildren(shapes);
    return shapes.empty() ? -1 : shapes.front()->Opacity;
}

} // namespace

// What a dead enemy held falls, comes to rest on the ground (or a stone on the way), fades in its
// last second and goes as the body does.
TEST_F(EnemyRoleTest, ADeadEnemysWeaponFallsLandsAndFades) {
    // The table holds the template functions themselves, and each one is called only when its turn
    // comes in the loop.
    const std::pair<const char*, const Engine::Template& (*)()> kinds[] = {
        {"archer", &Content::ArcherTemplate},   {"caster", &Content::CasterTemplate},
        {"bomber", &Content::BomberTemplate},   {"wizard", &Content::WizardTemplate},
        {"swordman", &Content::SwordmanTemplate}};
    for (auto [name, kind] : kinds) {
        EnemyRole* enemy = Place(kind(), 0, {14, -4});
        // The reference is taken while the enemy still holds the piece, and it turns false once
        // the object is destroyed, which is how the end of the loop sees that the piece is gone.
        Engine::Ref<Engine::SceneObject> held = enemy->WeaponTrans.Get();
        ASSERT_TRUE(held) << name;
        const float from = held->GetTransform().Position().y;
        enemy->TakeDamage(_playerWeapon, 100000, 1);
        // The waits add up from the moment of death: landed by 3 s, still and fully opaque at 3.5
        // s, partly faded at 5.6 s and destroyed by 6.5 s. Changing one wait shifts all the later
        // checks.
        Seconds(3);
        ASSERT_TRUE(held) << name;
        EXPECT_EQ(held->GetTransform().Parent(), nullptr) << name << ": let go";
        const float y = held->GetTransform().Position().y;
        EXPECT_LT(y, from - 2) << name << ": it fell";
        EXPECT_GT(y, -14.0f) << name << ": and stays on the ground, not through it";
        Seconds(0.5f);
        EXPECT_NEAR(held->GetTransform().Position().y, y, 0.05f) << name << ": at rest";
        EXPECT_FLOAT_EQ(PieceOpacity(*held), 1) << name;
        Seconds(2.1f);
        ASSERT_TRUE(held) << name;
        EXPECT_LT(PieceOpacity(*held), 0.9f) << name << ": fading";
        EXPECT_GT(PieceOpacity(*held), 0.0f) << name;
        Seconds(0.9f); // let go 0.1 to 0.3 s after the death, it lasts as long as the body
        EXPECT_FALSE(held) << name << ": gone";
    }
}

TEST_F(EnemyRoleTest, ADroppedPieceOutOfTheArenaGoesAtOnce) {
    EnemyRole* enemy = Place(Content::CasterTemplate(), 0, {14, -4});
    Engine::Ref<Engine::SceneObject> held = enemy->WeaponTrans.Get();
    enemy->TakeDamage(_playerWeapon, 100000, 1);
    // One frame after the death the piece has not yet been let go, which takes 0.1 to 0.3 s. The
    // 30 frames after the move cover that, yet end long before the usual fade, so only its
    // position can explain why it is gone.
    Frames(1);
    held->GetTransform().SetPosition({0, -200}); // below the dead zone, past every margin
    Frames(30);
    EXPECT_FALSE(held);
}

} // namespace Valdrin::Testing
