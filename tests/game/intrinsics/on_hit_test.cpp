/*
 * Lets armed weapons strike a fighter and checks what the blow adds: poison ticks, stolen health
 * or gold, severed parts, stuns. Two tests cover arming itself, by chance for the player's weapons
 * and by the thrower's throw count for an enemy's. Where a level matters it is set before the
 * weapon is spawned, since the table row is read when the object is made. The strike is then
 * thrown from 4 units away, frames run until it lands, and the outcome is read both from the
 * fighters and from the trace. Events pile up over a test, so counts include its earlier throws.
 */
#include "engine/core/scene_object.hpp"
#include "engine/physics/hinge_joint.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/render/world_text.hpp"
#include "game/combat/character_part.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/enemy_templates.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/enemies/archer.hpp"
#include "game/enemies/archer_role.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/intrinsics/on_hit_weapons.hpp"
#include "game/intrinsics/stun_effect.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "tests/game/intrinsics/intrinsic_fixture.hpp"

using Engine::SceneObject;
using Engine::Vec2;
using Valdrin::Manager::GameData;
using Valdrin::Manager::WeaponDataHandler;
using Valdrin::Role::BaseRole;
using Valdrin::Testing::IntrinsicTest;
namespace GameConst = Valdrin::Utilities::GameConst;
using Valdrin::Utilities::WeaponIntrinsicType;
namespace Weapon = Valdrin::Weapon;

namespace {

constexpr int POISON = static_cast<int>(WeaponIntrinsicType::Poison);
constexpr int LIFE_STEAL = static_cast<int>(WeaponIntrinsicType::LifeSteal);
constexpr int FIREBALL = static_cast<int>(WeaponIntrinsicType::BeFireball);
constexpr int CUT_HALF = static_cast<int>(WeaponIntrinsicType::CutHalf);
constexpr int GOLD_STEAL = static_cast<int>(WeaponIntrinsicType::GoldSteal);
constexpr int STUN = static_cast<int>(WeaponIntrinsicType::StunnedWeapon);

// True only for a part that has a hinge joint which is switched off. A name that matches no part
// also gives false, so a false answer does not prove that the part exists.
bool Unchained(BaseRole& role, const char* name) {
    for (auto& part : role.BodyPart)
        if (part && part->Object().Name() == name) {
            auto* joint = part->GetComponent<Engine::HingeJoint>();
            return joint && !joint->JointEnabled();
        }
    return false;
}

} // namespace

TEST_F(IntrinsicTest, ArmsByChanceAtTheRateOfItsLevel) {
    // Level 5 of the poison spear: the table's chance, read when the object is made.
    WeaponDataHandler::Instance().SetWeaponLevelForRun(POISON, 5);
    const int tableChance = PoisonWeaponSheet::Get(5).chanceToCreateIntrinsic;
    struct Case {
        int chance; // -1: the table's
        double rate;
        double tolerance;
    };
    // The -1 case has to come first, because a chance given to SetChance stays on the pooled
    // object and replaces the table's. With 2000 throws the standard deviation at 30 percent is
    // about 0.01, so 0.035 leaves over three times that, while 0 and 100 must be exact.
    const Case cases[] = {{-1, tableChance / 100.0, 0.035}, {0, 0, 0}, {100, 1, 0}, {30, 0.3, 0.035}};
    const auto& source = Valdrin::Content::PlayerProjectiles()->Projectiles[POISON].Prefab;
    SceneObject* o = WeaponPool().Spawn(source, {0, 30}, 0);
    auto* weapon = Intrinsic(o);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->Chance(), tableChance);
    WeaponPool().Despawn(o);
    constexpr int THROWS = 2000;
    for (const Case& c : cases) {
        if (c.chance >= 0) weapon->SetChance(c.chance);
        // The trace already holds the event of the spawn above and those of earlier cases, so each
        // case counts only from here on.
        const size_t before = Events("intrinsic").size();
        for (int i = 0; i < THROWS; ++i)
            WeaponPool().Despawn(WeaponPool().Spawn(source, {0, 30}, 0));
        auto events = Events("intrinsic");
        ASSERT_EQ(events.size() - before, static_cast<size_t>(THROWS));
        int armed = 0;
        for (size_t i = before; i < events.size(); ++i) {
            EXPECT_EQ(events[i]["type"], "Poison");
            armed += events[i]["armed"].get<bool>() ? 1 : 0;
        }
        EXPECT_NEAR(armed / static_cast<double>(THROWS), c.rate, c.tolerance) << "chance " << c.chance;
    }
}

TEST_F(IntrinsicTest, AnEnemyWeaponArmsOnItsThrowersFixedThrowDecidedWhenTheThrowerIsSet) {
    const Engine::Template source = Valdrin::Content::ThrownWeaponTemplate(POISON, false);
    BaseRole* thrower = TheDummy();
    auto throwBy = [&](int fireCount) {
        thrower->FireCount = fireCount;
        SceneObject* o = WeaponPool().Spawn(source, {0, 30}, 0);
        auto* w = Intrinsic(o);
        EXPECT_FALSE(w->Armed()) << "nothing is decided before the thrower is known";
        w->SetOwner(thrower);
        return o;
    };
    SceneObject* fresh = throwBy(3);
    EXPECT_TRUE(Intrinsic(fresh)->Armed()) << "a fresh object arms on the third throw";
    WeaponPool().Despawn(fresh);
    // Thrown with count 0 after a flight with 3: if the old count or the armed state were kept,
    // this one would come out armed.
    SceneObject* reused = throwBy(0);
    EXPECT_EQ(reused, fresh);
    EXPECT_FALSE(Intrinsic(reused)->Armed()) << "the reused object reads its new thrower, not the last one";
    WeaponPool().Despawn(reused);
    EXPECT_FALSE(Intrinsic(throwBy(2))->Armed());
}

// The parameter is a pair of weapon level and the damage one tick should do at that level.
class PoisonLevelTest : public IntrinsicTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PoisonLevelTest, TicksATenthOfItsDamageFourTimesAndTheLastTickSendsItBack) {
    const auto [level, tick] = GetParam();
    WeaponDataHandler::Instance().SetWeaponLevelForRun(POISON, level);
    SceneObject* spear = ArmedAtDummy(POISON);
    auto* poison = spear->GetComponent<Weapon::PoisonWeapon>();
    // Runs frame by frame up to 5 s and stops at the fourth tick, so the pool check below sees the
    // weapon right after it. If ticks stay away the loop still ends and the size check fails.
    for (int i = 0; i < 300 && Effects("Poison").size() < 4; ++i)
        Frames(1);
    auto ticks = Effects("Poison");
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_EQ(poison->TickDamage(), tick);
    EXPECT_TRUE(InWeaponPool(spear)) << "the last tick returns the weapon";
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i]["amount"], tick);
        EXPECT_EQ(ticks[i]["target"], TheDummy()->Object().Name());
        if (i > 0) {
            EXPECT_NEAR(ticks[i]["frame"].get<int>() - ticks[i - 1]["frame"].get<int>(), 30, 1)
                << "0.5 s apart";
        }
    }
    Frames(120);
    EXPECT_EQ(Effects("Poison").size(), 4u);
}

// Damage 19 ticks for 1, 23 for 2.
// The venom spear deals 63 at level 2 and 90 at level 3.
INSTANTIATE_TEST_SUITE_P(Levels, PoisonLevelTest, ::testing::Values(std::pair{2, 15}, std::pair{3, 21}));

TEST_F(IntrinsicTest, APoisonWithoutATickTimeNeverTicks) {
    const auto& source = Valdrin::Content::PlayerProjectiles()->Projectiles[POISON].Prefab;
    SceneObject* o = WeaponPool().Spawn(source, {0, 30}, 0);
    // Changed on the object rather than the template, so the test counts only if the next throw
    // reuses it; the comparison of the two pointers makes sure.
    o->GetComponent<Weapon::PoisonWeapon>()->_victimGetPoisonTimeEach = 0;
    WeaponPool().Despawn(o);
    BaseRole* dummy = TheDummy();
    SceneObject* spear = ArmedAtDummy(POISON);
    EXPECT_EQ(spear, o);
    Frames(60);
    const int hp = dummy->Hp;
    EXPECT_LT(hp, dummy->MaxHp) << "the spear itself struck";
    EXPECT_TRUE(Effects("Poison").empty());
    Frames(60);
    EXPECT_EQ(dummy->Hp, hp);
}

TEST_F(IntrinsicTest, LifeStealTakesExactlyWhatIsLeftAndHealsOnlyWhenTheBlowLands) {
    auto* player = ThePlayer();
    // The blow that lands goes first and kills the dummy, so the second pass has to fetch the new
    // one. The trace keeps the steals of both passes, which is why the last event is read.
    for (bool invulnerable : {false, true}) {
        BaseRole* dummy = TheDummy();
        ASSERT_NE(dummy, nullptr);
        // Only 30 short, so a steal above 30 has to be cut off at the maximum.
        player->Hp = player->MaxHp - 30;
        // The steal comes after the spear's own blow and takes the rest: with 100 health and a
        // blow of 30 it would be 70.
        const int spearBlow = BaseRole::DamageOf(LifeStealWeaponSheet::Get(0).baseDamage, 1.5f);
        dummy->IsInvulnerable = invulnerable;
        ArmedAtDummy(LIFE_STEAL);
        Frames(30);
        auto steals = Effects("LifeSteal");
        ASSERT_FALSE(steals.empty());
        if (invulnerable) {
            EXPECT_EQ(steals.back()["amount"], 0);
            EXPECT_EQ(dummy->Hp, dummy->MaxHp);
            EXPECT_EQ(player->Hp, player->MaxHp - 30) << "nothing landed, nothing healed";
        } else {
            EXPECT_EQ(steals.back()["amount"], dummy->MaxHp - spearBlow);
            EXPECT_EQ(dummy->Hp, 0) << "health never goes below 0";
            EXPECT_FALSE(dummy->IsAlive());
            EXPECT_EQ(player->Hp, player->MaxHp) << "healed, up to the maximum";
            Frames(600); // a new dummy comes on
        }
    }
}

TEST_F(IntrinsicTest, CutInHalfKillsAndCutsOffTheStruckPart) {
    BaseRole* dummy = TheDummy();
    OnlyPart(*dummy, "LegFront");
    const Vec2 target = PartPosition(*dummy, "LegFront") + Vec2{0, -0.7f};
    ArmedThrow(CUT_HALF, target + Vec2{-4, 0.05f}, {1, 0}, 900, ThePlayer());
    Frames(30);
    EXPECT_FALSE(dummy->IsAlive());
    EXPECT_EQ(dummy->Hp, 0);
    EXPECT_TRUE(Unchained(*dummy, "LegFront"));
    EXPECT_FALSE(Unchained(*dummy, "ArmFront")) << "only what took the blow comes off";
    ASSERT_EQ(Effects("CutHalf").size(), 1u);
}

TEST_F(IntrinsicTest, TheFireballBlowsTheWholeBodyApartAndGoesBackAtOnce) {
    BaseRole* dummy = TheDummy();
    SceneObject* spear = ArmedAtDummy(FIREBALL);
    // Stops on the frame the dummy dies, so the pool check below proves the return came no later
    // than the death.
    for (int i = 0; i < 30 && dummy->IsAlive(); ++i)
        Frames(1);
    EXPECT_FALSE(dummy->IsAlive());
    EXPECT_TRUE(InWeaponPool(spear));
    for (const char* part : {"Head", "ArmFront", "LegBack"})
        EXPECT_TRUE(Unchained(*dummy, part)) << part;
    ASSERT_EQ(Effects("BeFireball").size(), 1u);
    // The amount is what the spear's own blow, at 1.5 times its base damage, left over, not the
    // full health.
    EXPECT_EQ(Effects("BeFireball")[0]["amount"],
              dummy->MaxHp - BaseRole::DamageOf(BecomeFireballWeaponSheet::Get(0).baseDamage, 1.5f));
}

TEST_F(IntrinsicTest, GoldStealPaysThePlayerFromItsLevelTable) {
    WeaponDataHandler::Instance().SetWeaponLevelForRun(GOLD_STEAL, 3);
    const int n = GoldStealWeaponSheet::Get(3).numberGoldSteal;
    auto& data = GameData::Instance();
    const int before = data.Gold();
    ArmedAtDummy(GOLD_STEAL);
    Frames(30);
    EXPECT_EQ(data.Gold(), before + n);
    ASSERT_EQ(Effects("GoldSteal").size(), 1u);
    EXPECT_EQ(Effects("GoldSteal")[0]["amount"], n);
}

TEST_F(IntrinsicTest, AnEnemysGoldStealNeverTakesMoreThanThePlayerHolds) {
    WeaponDataHandler::Instance().SetWeaponLevelForRun(GOLD_STEAL, 3);
    // The case needs a table amount above the purse: 5 asked, 3 held, so 3 are taken and 0 are
    // left.
    ASSERT_EQ(GoldStealWeaponSheet::Get(3).numberGoldSteal, 5);
    auto& data = GameData::Instance();
    data.MinusGold(data.Gold());
    data.AddGold(3);
    auto* player = ThePlayer();
    // The theft goes through although the player cannot be hurt, unlike the life steal, which
    // takes nothing from an invulnerable fighter.
    player->IsInvulnerable = true;
    BaseRole* thrower = TheDummy();
    thrower->FireCount = 3;
    SceneObject* o = WeaponPool().Spawn(Valdrin::Content::ThrownWeaponTemplate(GOLD_STEAL, false), {}, 0);
    WeaponPool().Despawn(o);
    const Vec2 target = PartPosition(*player, "Torso");
    SceneObject* spear = WeaponPool().Spawn(Valdrin::Content::ThrownWeaponTemplate(GOLD_STEAL, false),
                                            target + Vec2{4, 0.05f}, 180);
    auto* w = Intrinsic(spear);
    // The owner comes before the force: SetOwner decides the arming from the throw count of 3, and
    // the weapon must be armed before it strikes.
    w->SetOwner(thrower);
    w->SetForce(900);
    Frames(30);
    EXPECT_EQ(data.Gold(), 0);
    ASSERT_EQ(Effects("GoldSteal").size(), 1u);
    EXPECT_EQ(Effects("GoldSteal")[0]["amount"], 3);
    // Gathers the visible floating texts. They show the table's 5, while the trace gives the 3
    // that really changed hands.
    std::vector<std::string> tags;
    for (auto& obj : _world->Objects())
        if (!obj->IsDestroyed() && obj->ActiveInHierarchy() && obj->GetComponent<Valdrin::Misc::Tag>())
            if (auto* text = obj->GetComponent<Engine::WorldText>(); text && !text->Text.empty())
                tags.push_back(text->Text);
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"+5", "-5"}));
}

TEST_F(IntrinsicTest, AStunIsHeldAndEndedByTheStunnedSideEvenWhenTheWeaponIsGone) {
    ThePlayer()->IsInvulnerable = true;
    auto* archer = _world->Instantiate(Valdrin::Content::ArcherTemplate(), {10, -10})
                       ->GetComponent<Valdrin::Role::ArcherRole>();
    archer->ChanceToHelmet = archer->ChanceToShield = 0;
    Frames(2);
    archer->SetMaxHp(1000); // lives through the strike, to be stunned
    auto* controller = archer->GetComponent<Valdrin::Control::ArcherController>();
    OnlyPart(*archer, "Torso");
    const Vec2 target = PartPosition(*archer, "Torso") + Vec2{0, 0.05f};
    int held = 0;
    // A call due in 1 s, set before the throw, tells whether the stun holds the scheduler: it must
    // not run during the stun and must run once after it.
    _world->GetScheduler().After(1.0f, [&] { ++held; });
    SceneObject* spear = ArmedThrow(STUN, target + Vec2{-4, 0.05f}, {1, 0}, 900, ThePlayer());
    const float seconds = spear->GetComponent<Weapon::StunnedWeapon>()->_timeStunned;
    for (int i = 0; i < 30 && !controller->IsStunned(); ++i)
        Frames(1);
    ASSERT_TRUE(controller->IsStunned());
    // The weapon goes back to its pool long before the stun is over.
    Valdrin::Manager::Factory::Instance().DestroyItem(spear, GameConst::WEAPON_POOL);
    // Ends 20 frames before the stun does; the next 40 lead to 20 past its end, and 60 more are
    // enough for the held call's remaining wait of less than 1 s.
    Frames(static_cast<int>(seconds * 60) - 20);
    EXPECT_TRUE(controller->IsStunned());
    EXPECT_EQ(held, 0) << "a stun holds every pending delayed call";
    Frames(40);
    EXPECT_FALSE(controller->IsStunned()) << "released after its time";
    Frames(60);
    EXPECT_EQ(held, 1) << "and lets them go on at the release";
    auto stuns = Effects("StunnedWeapon");
    // One event at the start with the duration as amount, one at the end with 0.
    ASSERT_EQ(stuns.size(), 2u);
    EXPECT_FLOAT_EQ(stuns[0]["amount"].get<float>(), seconds);
    EXPECT_EQ(stuns[1]["amount"], 0);
    EXPECT_NEAR(stuns[1]["frame"].get<int>() - stuns[0]["frame"].get<int>(), seconds * 60, 2);
}

TEST_F(IntrinsicTest, AStunOnAFighterWithoutAReceiverShowsTheMarkAndReturnsIt) {
    BaseRole* dummy = TheDummy();
    auto& effects = Engine::PoolManager::Current()->Get(GameConst::EFFECT_POOL);
    const int before = effects.SpawnedCount();
    dummy->MaxHp = dummy->Hp = 100000; // lives through the blow, to be stunned
    ArmedAtDummy(STUN);
    Frames(20);
    auto* stun = dummy->GetComponent<Valdrin::Misc::StunEffect>();
    ASSERT_NE(stun, nullptr);
    EXPECT_TRUE(stun->Holding());
    EXPECT_GE(effects.SpawnedCount(), before + 1) << "the mark is up";
    Frames(200);
    EXPECT_FALSE(stun->Holding());
    // Exactly one waiting mark: it was returned, not destroyed, and a single stun put up no second
    // one.
    EXPECT_EQ(effects.WaitingCount("StunMark"), 1) << "the mark went back to its pool";
    EXPECT_EQ(Effects("StunnedWeapon").size(), 2u);
}
