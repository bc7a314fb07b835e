#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/equipment_data.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/enemy_templates.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/enemies/bomb.hpp"
#include "game/enemies/bomber.hpp"
#include "game/enemies/caster.hpp"
#include "game/enemies/flicker.hpp"
#include "game/enemies/wizard.hpp"
#include "game/feedback/camera_adjustment.hpp"
#include "game/foundation/content_ids.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/level/enemy_manager.hpp"
#include "game/progression/config_tables.hpp"
#include "tests/support/arena_fixture.hpp"
#include "tests/support/trace_capture.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Valdrin::Testing {
namespace {

using Engine::SceneObject;
using Engine::Vec2;
using Role::EnemyRole;
namespace GameConst = Utilities::GameConst;

// The practice arena with the trace on: enemies placed by hand shoot at the real player.
class RangedKindsTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        ThePlayer()->Equipment()->RemoveShield();
        ThePlayer()->Equipment()->RemoveHelmet();
        Frames(1);
    }
    template <class R = EnemyRole> R* Place(const Engine::Template& t, Vec2 at) {
        return _world->Instantiate(t, at)->GetComponent<R>();
    }
    std::vector<nlohmann::json> Events(const std::string& ev) {
        return _trace.Events(ev);
    }

    Valdrin::Testing::TraceCapture _trace;
};

struct AttackCase {
    const char* Name;
    // Null in the boss rows, where Boss chooses the template instead.
    const Engine::Template& (*Template)();
    int Boss; // -1 for the normal kind, else the boss index
    const char* Kind;
    const char* Projectile; // the start of the projectile's name
    Vec2 At;
};

// GoogleTest finds this by argument lookup and prints the case's name on a failure instead of its
// raw bytes.
void PrintTo(const AttackCase& c, std::ostream* os) {
    *os << c.Name;
}

class KindAttackTest : public RangedKindsTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(KindAttackTest, ThrowsItsOwnProjectileAtThePlayerAndHurtsIt) {
    const AttackCase& c = GetParam();
    // A boss row must not reach c.Template(), which is a null pointer there; the condition picks
    // the boss table first.
    EnemyRole* enemy = Place(c.Boss < 0 ? c.Template() : Content::BossTemplate(c.Boss), c.At);
    ASSERT_NE(enemy, nullptr);
    Frames(1);
    // Every throw aimed: the kinds that roll a hit rate roll it against 100.
    if (auto* thrower = enemy->GetComponent<Control::ThrowerController>()) thrower->SetHitRate(1000);
    auto* player = ThePlayer();
    // The starting Hp also ends the loop below: it runs at most 120 half seconds and stops at the
    // first change, so a kind that hits early finishes early.
    const int hp = player->Hp;
    // A minute: the wizard rolls no hit rate, its fireballs only spread, and some miss in a row.
    for (int i = 0; i < 120 && player->Hp == hp; ++i)
        Seconds(0.5f);
    EXPECT_LT(player->Hp, hp) << c.Name << " never hurt the player";
    const auto casts = Events("cast");
    ASSERT_FALSE(casts.empty());
    // All casts are checked, not just the one that hit. rfind with position 0 can match only at
    // the start of the string, so it works as a "starts with" test: "Great Bomb" does not pass for
    // "Bomb".
    for (const auto& cast : casts) {
        EXPECT_EQ(cast["kind"], c.Kind);
        EXPECT_EQ(cast["projectile"].get<std::string>().rfind(c.Projectile, 0), 0u) << cast.dump();
    }
    // A drop in Hp does not say what was reported, so the trace must also hold a hit whose
    // target's name starts with "Player".
    bool playerHit = false;
    for (const auto& hit : Events("hit"))
        playerHit |= hit["target"].get<std::string>().rfind("Player", 0) == 0;
    EXPECT_TRUE(playerHit);
}

// The normal kinds carry a template and -1; the boss rows carry a null template and an index.
// Caster and bomber are tried from two places, a lower and a higher one.
const AttackCase ATTACKS[] = {
    {"Caster", &Content::CasterTemplate, -1, "Caster", "", {14, -4}},
    {"CasterHigh", &Content::CasterTemplate, -1, "Caster", "", {22, 2}},
    {"Bomber", &Content::BomberTemplate, -1, "Bomber", "Bomb", {14, -4}},
    {"BomberHigh", &Content::BomberTemplate, -1, "Bomber", "Bomb", {22, 2}},
    {"Wizard", &Content::WizardTemplate, -1, "Wizard", "Fireball", {14, -4}},
    {"WizardBoss", nullptr, 1, "Wizard", "Great Fireball", {18, -10}},
    {"CasterBoss", nullptr, 3, "Caster", "Titan Spear", {18, -10}},
    {"BomberBoss", nullptr, 4, "Bomber", "Great Bomb", {18, -10}},
};

// The suffix comes from Name, so names must be unique and made of letters, digits or underscores,
// as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Kinds, KindAttackTest, ::testing::ValuesIn(ATTACKS),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Valdrin::Testing

namespace Valdrin::Testing {
namespace {

struct BlastCase {
    const char* Name;
    Vec2 Offset; // from the practice dummy's feet to where the bomb is dropped
    // The thrower is marked dead before the bomb is created.
    bool OwnerDead;
    // When false, the dummy must keep all of its Hp.
    bool Hurts;
};

void PrintTo(const BlastCase& c, std::ostream* os) {
    *os << c.Name;
}

class BombBlastTest : public RangedKindsTest, public ::testing::WithParamInterface<BlastCase> {};

// A bomb dropped beside the dummy bursts on the ground or on the dummy; the player, far away, is
// never touched.
TEST_P(BombBlastTest, HurtsWhatStandsInItsRadiusOnly) {
    const BlastCase& c = GetParam();
    Role::BaseRole* dummy = TheDummy();
    ASSERT_NE(dummy, nullptr);
    auto* bomber = Place(Content::BomberTemplate(), {-2, 10});
    // The bomber stays in the arena as the bomb's owner for the whole test, so its state should
    // change through OwnerDead alone.
    bomber->IsInvulnerable = true;
    if (c.OwnerDead) bomber->State = Utilities::RoleState::Death;
    Frames(1);
    // An otherwise empty object whose transform gives the bomb its starting point, so the drop
    // does not depend on where the bomber stands or aims.
    SceneObject* launcher = _world->CreateObject("Launcher");
    launcher->GetTransform().SetPosition(dummy->GetTransform().Position() + c.Offset);
    SceneObject* bomb = Manager::Factory::Instance().CreateBomb(0, launcher->GetTransform(), 0, bomber);
    ASSERT_NE(bomb, nullptr);
    const int dummyHp = dummy->Hp, playerHp = ThePlayer()->Hp;
    Seconds(2);
    const auto bursts = Events("explode");
    // The count covers the whole trace, so a bomb bursting twice, or another bomb bursting within
    // these two seconds, fails here as well.
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]["what"], "Bomb");
    // A burst bomb must have been handed back: the weapon pool no longer counts this object as
    // spawned.
    EXPECT_FALSE(Engine::PoolManager::Current()->Get(GameConst::WEAPON_POOL).IsSpawned(bomb))
        << "back in its pool";
    // The damage is read from the config sheet, so retuning it does not break the test. The
    // comparison is exact: a blast that hit the dummy twice would take twice the amount and fail.
    const int damage = EnemyWeaponConfigSheet::Get(Content::ENEMY_WEAPON_BOMB).damage;
    EXPECT_EQ(dummyHp - dummy->Hp, c.Hurts ? damage : 0);
    EXPECT_EQ(ThePlayer()->Hp, playerHp);
}

// The first and last rows share an offset and differ only in OwnerDead, so the missing damage in
// the last one comes from the dead thrower and not from distance. The middle row moves the bomb
// from 1.2 to 7 units aside.
const BlastCase BLASTS[] = {
    {"OnTheStandBeside", {1.2f, 3}, false, true},
    {"OnTheGroundFarOff", {7, 3}, false, false},
    {"ThrowerDeadFirst", {1.2f, 3}, true, false},
};

INSTANTIATE_TEST_SUITE_P(Blasts, BombBlastTest, ::testing::ValuesIn(BLASTS),
                         [](const auto& info) { return std::string(info.param.Name); });

// The director's grid in the practice arena: spawning started and stopped at once.
class SeatTest : public RangedKindsTest {
protected:
    void SetUp() override {
        RangedKindsTest::SetUp();
        auto& director = Manager::EnemyManager::Instance();
        director.StartSpawning();
        director.StopSpawning(false);
    }
    // Seats taken until only `free` remain, the wizard on the first one taken.
    Role::WizardRole* SeatedWizard(int free) {
        auto& director = Manager::EnemyManager::Instance();
        Role::WizardRole* wizard =
            Place<Role::WizardRole>(Content::WizardTemplate(), director.GetEnemyPosition(false));
        // GetEnemyPosition takes a seat as well as returning its position, so LastSeat has to be
        // read before the loop below takes more.
        _wizardSeat = director.LastSeat();
        // The wizard already holds one of the 18 seats, so counting starts at 1. With free = 5 the
        // loop takes 12 more, which makes 13 taken and 5 left.
        for (int taken = 1; taken < 18 - free; ++taken)
            director.GetEnemyPosition(false);
        Frames(1);
        return wizard;
    }
    // Stays -1 until SeatedWizard has placed a wizard.
    int _wizardSeat = -1;
};

TEST_F(SeatTest, AFlickerFreesTheOldSeatAndTakesAFreeOne) {
    auto& director = Manager::EnemyManager::Instance();
    // Plenty of room, a single free seat, and a full grid, which has nowhere to move to.
    for (int free : {5, 1, 0}) {
        Role::WizardRole* wizard = SeatedWizard(free);
        ASSERT_GE(_wizardSeat, 0);
        auto* flicker = wizard->GetComponent<Misc::Flicker>();
        flicker->SetRoleChance(wizard, 100);
        // Noted before the flick, because the flick itself frees the wizard's old seat, which must
        // not count as a seat that was free beforehand.
        std::vector<int> freeBefore;
        for (int s = 0; s < 18; ++s)
            if (!director.IsSeatTaken(s)) freeBefore.push_back(s);
        // The wizard vanishes at once and must be back, active, within 0.6 seconds; its new place
        // can be read only after that.
        flicker->Flick();
        EXPECT_FALSE(wizard->Object().ActiveSelf());
        Seconds(0.6f);
        ASSERT_TRUE(wizard->Object().ActiveSelf());
        // The seat is worked out from where the wizard really stands, then compared with both the
        // trace and the director's own record, so the three cannot drift apart unnoticed.
        const int now = director.SeatAt(wizard->GetTransform().Position());
        const auto flicks = Events("flicker");
        ASSERT_FALSE(flicks.empty());
        // The trace keeps the flicks of the earlier rounds, so the last one is this round's.
        EXPECT_EQ(flicks.back()["from_seat"], _wizardSeat);
        EXPECT_EQ(flicks.back()["to_seat"], now);
        EXPECT_TRUE(director.IsSeatTaken(now));
        if (free > 0) {
            EXPECT_NE(now, _wizardSeat) << "with " << free << " free seats";
            EXPECT_FALSE(director.IsSeatTaken(_wizardSeat));
            EXPECT_NE(std::find(freeBefore.begin(), freeBefore.end(), now), freeBefore.end());
        } else {
            EXPECT_EQ(now, _wizardSeat) << "a full grid leaves it where it was";
        }
        // SeatedWizard counts its seats from an empty grid, so the wizard is removed and spawning
        // stopped again before the next round.
        _world->Destroy(&wizard->Object());
        director.StopSpawning(false);
        Frames(1);
    }
}

// The director's own waves on level 12: each spawn reports where the enemy stands, inside the
// view for every kind that takes a seat (a swordman walks in from beyond the edge).
TEST_F(RangedKindsTest, ASpawnReportsWhereTheEnemyStands) {
    // The player has to outlast a full minute of waves.
    ThePlayer()->IsInvulnerable = true;
    Manager::GameData::Instance().SetLevel(12);
    Manager::EnemyManager::Instance().StartSpawning();
    std::vector<Vec2> seen; // where every live enemy has stood
    // 3600 frames, a minute at 60 frames a second.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Frames(1);
        for (EnemyRole* e : LiveEnemies(*_world))
            seen.push_back(e->GetTransform().Position());
        // Once a second the normal enemies are killed to make room for further spawns; bosses are
        // spared. Positions are noted earlier in the same frame, so an enemy killed here has
        // already been recorded.
        if (frame % 60 == 59)
            for (EnemyRole* e : LiveEnemies(*_world))
                if (!e->IsBoss) e->TakeDamage(nullptr, 100000, 1);
    }
    const auto spawns = Events("spawn");
    ASSERT_GE(spawns.size(), 8u);
    for (const auto& spawn : spawns) {
        // The match below is by exact equality, so the traced coordinates must come back from JSON
        // as the very floats the enemy stood at.
        const Vec2 at{spawn["x"].get<float>(), spawn["y"].get<float>()};
        EXPECT_NE(std::find(seen.begin(), seen.end(), at), seen.end()) << spawn.dump();
        if (spawn["kind"] == "Swordman") continue;
        // Half the view on either side of zero: the check takes the view as centred on the origin.
        EXPECT_LE(std::fabs(at.x), Utilities::CameraAdjustment::TrueWidth() / 2) << spawn.dump();
        EXPECT_LE(std::fabs(at.y), Utilities::CameraAdjustment::TrueHeight() / 2) << spawn.dump();
    }
}

// Whole turns are removed and 180 itself stays positive: 181 becomes -179, 540 becomes 180 and
// -190 becomes 170.
TEST(ThrowerPivotTest, IsReadInMinus180To180) {
    const std::pair<float, float> cases[] = {{356, -4},   {-4, -4},   {0, 0},     {180, 180},
                                             {181, -179}, {540, 180}, {-190, 170}};
    for (auto [rotation, pivot] : cases)
        EXPECT_NEAR(Control::ThrowerController::PivotOf(rotation), pivot, 1e-4f) << rotation;
}

// The caster holds its spear a little above level: a [0, 360) pivot would read 356 and pin every
// aimed angle to the maximum.
TEST_F(RangedKindsTest, ACastersAimedAnglesSpreadFromItsPivot) {
    auto* caster = Place(Content::CasterTemplate(), {14, -4});
    auto* controller = caster->GetComponent<Control::CasterController>();
    Frames(1);
    controller->SetHitRate(1000);
    ThePlayer()->IsInvulnerable = true;
    std::vector<float> angles;
    // Only aimed throws: the hit rate is held at 60 after the first throw, so some are spoiled.
    float last = controller->Angle();
    // A throw is noticed by a change of Angle, sampled every half second for up to two minutes.
    // Two throws at the very same angle in a row therefore count as one.
    for (int i = 0; i < 240 && angles.size() < 3; ++i) {
        Seconds(0.5f);
        if (controller->Angle() == last) continue;
        last = controller->Angle();
        if (controller->LastShotAimed()) angles.push_back(last);
    }
    ASSERT_GE(angles.size(), 3u);
    EXPECT_LT(controller->ZeroAngle(), 0);
    EXPECT_GT(controller->ZeroAngle(), -10);
    // A single throw may rightly end at the maximum, so the test fails only if all of them do.
    int atMax = 0;
    for (float a : angles) {
        EXPECT_GE(a, controller->ZeroAngle());
        EXPECT_LE(a, caster->MaxEulerAngle);
        atMax += a == caster->MaxEulerAngle;
    }
    EXPECT_LT(atMax, static_cast<int>(angles.size()));
}

// A specific weapon id outside the list falls back to a random one; an empty list throws
// nothing and breaks nothing.
TEST_F(RangedKindsTest, ACastersWeaponIdIsCheckedAgainstItsList) {
    const int count = static_cast<int>(Content::CasterProjectiles()->Projectiles.size());
    // The last argument leaves the object inactive, so the weapon id can be set before activation
    // makes use of it.
    SceneObject* o = _world->Instantiate(Content::CasterTemplate(), {14, -4}, 0, nullptr, false);
    auto* caster = o->GetComponent<Role::CasterRole>();
    caster->_useSpecificWeapon = true;
    // Five past the count, and so outside the valid indexes 0 to count - 1.
    caster->_weaponId = count + 5;
    o->SetActive(true);
    Frames(1);
    EXPECT_GE(caster->WeaponId(), 0);
    EXPECT_LT(caster->WeaponId(), count);
    EXPECT_NE(caster->_equipment->WeaponTemp(), nullptr);

    SceneObject* bare = _world->Instantiate(Content::CasterTemplate(), {22, 2}, 0, nullptr, false);
    auto* empty = bare->GetComponent<Role::CasterRole>();
    // The list is swapped for an empty one while the object is still inactive.
    empty->_equipment->_projectileData = std::make_shared<Data::Scriptable::ProjectileEquipmentData>();
    bare->SetActive(true);
    Frames(1);
    // -1 stands for "no projectile", and the weapon template and created weapon are null to match.
    // The attack below still counts as fired, though there is nothing to throw.
    EXPECT_EQ(empty->_equipment->RandomProjectile(), -1);
    EXPECT_EQ(empty->WeaponId(), -1);
    EXPECT_EQ(empty->_equipment->WeaponTemp(), nullptr);
    EXPECT_EQ(empty->_equipment->CreateWeapon(0, 100), nullptr);
    empty->Attack(100);
    EXPECT_EQ(empty->FireCount, 1);
}

// The low end is held to 0..89 and the high end to at most 90 and at least one above the low:
// 20..10 becomes 20..21, and 95..100 becomes 89..90. The range is thus never empty.
TEST(WizardAngleRangeTest, IsClampedIntoAUsableRange) {
    struct Case {
        int Min, Max, Low, High;
    };
    const Case cases[] = {{0, 30, 0, 30},   {20, 10, 20, 21}, {10, 10, 10, 11},
                          {-15, 30, 0, 30}, {0, 120, 0, 90},  {95, 100, 89, 90}};
    for (const Case& c : cases) {
        auto [low, high] = Control::WizardController::AngleRange(c.Min, c.Max);
        EXPECT_EQ(low, c.Low) << c.Min << ".." << c.Max;
        EXPECT_EQ(high, c.High) << c.Min << ".." << c.Max;
    }
}

// No solution, or one that overflows, casts at the fallback 200 spread by 0.75 to 1.2.
TEST(WizardPowerTest, ANonFiniteOrZeroSpeedCastsAtTheFallback) {
    Control::WizardController c; // default 20 per m/s
    const float inf = std::numeric_limits<float>::infinity();
    const float cases[] = {0, std::numeric_limits<float>::quiet_NaN(), inf, -inf};
    for (float speed : cases) {
        const float power = c.PowerFor(speed);
        EXPECT_GE(power, 200 * 0.75f) << speed;
        EXPECT_LE(power, 200 * 1.2f) << speed;
    }
    EXPECT_NEAR(c.PowerFor(-5), 100, 100 * 0.25f) << "a solved speed scales, sign aside";
}

class WizardCastingTest : public RangedKindsTest {
protected:
    void SetUp() override {
        RangedKindsTest::SetUp();
        ThePlayer()->IsInvulnerable = true;
        SceneObject* o = _world->Instantiate(Content::WizardTemplate(), {14, -4}, 0, nullptr, false);
        _wizard = o->GetComponent<Role::WizardRole>();
        _controller = o->GetComponent<Control::WizardController>();
        // Equal bounds leave no randomness in the interval, so casts can be counted over time.
        // They are set before activation, when the first wait may be chosen.
        _controller->_minTimeEachAttack = _controller->_maxTimeEachAttack = 2;
        o->SetActive(true);
        Frames(1);
        o->GetComponent<Misc::Flicker>()->SetRoleChance(_wizard, -1); // stays on its seat
    }
    Role::WizardRole* _wizard = nullptr;
    Control::WizardController* _controller = nullptr;
};

// The restart after a respawn is the casting's one pending call: a death before it fires
// cancels it, and a second respawn replaces it rather than starting a second chain.
TEST_F(WizardCastingTest, ARespawnsRestartIsKeptAndBound) {
    Seconds(5);
    ASSERT_GT(_wizard->FireCount, 0);
    // The events are raised by hand; the player object itself does not die. The second death comes
    // 10 frames after the respawn, while the restart is still waiting.
    Role::PlayerRole::OnPlayerDie.Invoke();
    Role::PlayerRole::OnPlayerRespawn.Invoke();
    Frames(10);
    Role::PlayerRole::OnPlayerDie.Invoke();
    const int casts = _wizard->FireCount;
    // Eight seconds would hold about four casts at the 2 second interval, so a restart that
    // survived the death would show.
    Seconds(8);
    EXPECT_EQ(_wizard->FireCount, casts) << "cast at a dead player";
    EXPECT_FALSE(_controller->HasPendingCast());

    Role::PlayerRole::OnPlayerRespawn.Invoke();
    Frames(6);
    Role::PlayerRole::OnPlayerRespawn.Invoke();
    Seconds(0.6f);
    // Counted after the restart has had time to fire, so the window below measures the steady
    // rhythm: 10.2 seconds hold five intervals of 2 seconds. Two chains side by side would give
    // about ten casts.
    const int restarted = _wizard->FireCount;
    Seconds(10.2f);
    EXPECT_EQ(_wizard->FireCount - restarted, 5) << "one chain: a cast every 2 s";
}

// The witch boss's Great Fireball is warned of: the orb's glow swells, a sound plays and the
// trace says so a second before the cast animation lets it go; a wave wizard casts unwarned.
TEST_F(RangedKindsTest, TheBossWizardsCastIsSeenAndHeardBeforeItLeaves) {
    ThePlayer()->IsInvulnerable = true;
    struct Seen {
        double Swell = -1, Leave = -1;
    };
    auto watch = [&](const Engine::Template& kind) {
        SceneObject* o = _world->Instantiate(kind, {14, -4}, 0, nullptr, false);
        auto* wizard = o->GetComponent<Role::WizardRole>();
        o->SetActive(true);
        Frames(1);
        o->GetComponent<Misc::Flicker>()->SetRoleChance(wizard, -1);
        const float rest = wizard->CastGlow->Radius;
        Seen seen;
        for (int f = 0; f < 60 * 12 && seen.Leave < 0; ++f) {
            Frames(1);
            const double now = _world->GetClock().GameTime();
            if (seen.Swell < 0 && wizard->CastGlow->Radius > rest * 1.05f) seen.Swell = now;
            if (wizard->FireCount > 0) seen.Leave = now;
        }
        _world->Destroy(o);
        Frames(1);
        return seen;
    };
    const Seen boss = watch(Content::BossTemplate(1));
    const Seen wave = watch(Content::WizardTemplate());
    const size_t warnings = _trace.Events("cast_warning").size();
    ASSERT_GT(boss.Leave, 0);
    ASSERT_GT(boss.Swell, 0) << "the orb swelled";
    EXPECT_GE(boss.Leave - boss.Swell, 0.95) << "warned a second ahead";
    EXPECT_GT(wave.Leave, 0);
    EXPECT_LT(wave.Swell, 0) << "a wave wizard casts unwarned";
    EXPECT_EQ(warnings, 1u);
}

} // namespace
} // namespace Valdrin::Testing
