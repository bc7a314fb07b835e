#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/scenes.hpp"
#include "game/enemies/swordman_controller.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/level/enemy_manager.hpp"
#include "game/level/pickup_plan.hpp"
#include "game/progression/config_tables.hpp"
#include "game/screens/gameplay_hud.hpp"
#include "tests/support/arena_fixture.hpp"
#include "tests/support/config_fixture.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

using namespace Valdrin;
using Utilities::CommonEnemyType;

namespace {

// The real fight scene with its enemy waves; the test plays the killer, so the timing of every
// death is its own.
class DirectorTest : public Testing::WorldTest {
protected:
    struct Spawn {
        double Time;
        CommonEnemyType Kind;
    };

    // Seats and kinds are drawn from the shared source, seeded afresh by each world.
    void Start(int level) {
        // A test may call Start again after its own TearDown, as the loop over levels does, and
        // then needs a new world.
        if (!_world) OpenWorld();
        // The level number has to be saved before LoadScene, since Start passes it to the scene in
        // no other way.
        Utilities::GameSaver::SetInt(Utilities::GameKey::KEY_LEVEL, level);
        Content::RegisterScenes(*_world, &Testing::ShippedConfig());
        // Both subscriptions come before the scene loads, so a spawn or a boss in the very first
        // frame is recorded too.
        Manager::EnemyManager::OnEnemySpawned.Subscribe(this, [this](CommonEnemyType kind) {
            _spawns.push_back({Now(), kind});
        });
        UI::GameplayUI::OnBossShowOff.Subscribe(this, [this] { _bossAt = Now(); });
        _world->LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
        _world->Frame(1.0f / 60);
        // The player's role is reached only after one frame has run; the pointer is used without a
        // check, so it must exist by then.
        Role::Player::Role()->IsInvulnerable = true;
    }
    void TearDown() override {
        Manager::EnemyManager::OnEnemySpawned.Unsubscribe(this);
        UI::GameplayUI::OnBossShowOff.Unsubscribe(this);
        CloseWorld();
    }
    double Now() const { return _world->GetClock().GameTime(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            _world->Frame(1.0f / 60);
            // Sampled after every frame rather than at the end, so a short peak above the limit is
            // still caught.
            _maxAlive = std::max(_maxAlive, Alive().size());
        }
    }
    std::vector<Role::EnemyRole*> Alive() { return Testing::LiveEnemies(*_world); }
    void Kill(Role::EnemyRole* e) {
        e->TakeDamage(nullptr, 100000, 1);
        _lastDeath = Now();
    }
    // Kills every normal enemy `after` seconds after it came, until the boss shows.
    void PlayLevel(double after) {
        // The limit is 36000 frames, or 600 seconds of game time, so a boss that never shows ends
        // the loop and leaves _bossAt at -1 for the caller's assertion.
        for (int frame = 0; frame < 60 * 600 && _bossAt < 0; ++frame) {
            Frames(1);
            // Alive returns its vector by value, so the loop walks a snapshot while Kill changes
            // who is alive.
            for (auto* e : Alive())
                if (!e->IsBoss && Now() - SpawnTimeOf(e) >= after) Kill(e);
        }
    }
    // An enemy's age counts from the first time this is asked about it, not from the spawn event.
    // Callers must therefore ask every frame, as PlayLevel does right after each step.
    double SpawnTimeOf(Role::EnemyRole* e) {
        auto it = _born.find(e);
        if (it == _born.end()) it = _born.emplace(e, Now()).first;
        return it->second;
    }

    std::vector<Spawn> _spawns;
    std::map<Role::EnemyRole*, double> _born;
    // A negative time means that it has not happened yet; game time itself starts at zero or
    // later, so -1 cannot be mistaken for a moment.
    double _bossAt = -1;
    double _lastDeath = -1;
    size_t _maxAlive = 0;
};

// Which kinds spawn index i may be: three archers, then more kinds every two spawns.
bool KindAllowed(int index, CommonEnemyType kind) {
    if (index < 3) return kind == CommonEnemyType::Archer;
    int choices = index / 2; // q is uniform over 0 .. choices-1
    // Index 3 gives one choice, so only kind value 0 passes; index 4 gives two, so 0 and 1 pass;
    // indices 10 and 11 give five, so 0 to 4 pass. From index 12 there are six choices and every
    // kind is accepted.
    if (choices <= 5) return static_cast<int>(kind) < std::min(choices, 5);
    return true;
}

} // namespace

TEST_F(DirectorTest, LevelsSpawnTheirCountWithArchersFirstAndTheBossLast) {
    // Indexed by level, without the boss: level 0 has 3 normal enemies and level 14 has 10.
    const int expected[] = {3, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10};
    for (int level = 0; level < 15; ++level) {
        Start(level);
        PlayLevel(0.5);
        ASSERT_GE(_bossAt, 0) << "level " << level;
        ASSERT_EQ(static_cast<int>(_spawns.size()), expected[level]) << "level " << level;
        for (size_t i = 0; i < _spawns.size(); ++i)
            EXPECT_TRUE(KindAllowed(static_cast<int>(i), _spawns[i].Kind)) << "level " << level << " spawn " << i;
        // Times are read at frame ends, so one and a half frames, 0.025 s, are allowed either way.
        EXPECT_NEAR(_bossAt - _lastDeath, 0.7, 1.5 / 60) << "the boss comes 0.7 s after the last death";
        EXPECT_LE(_maxAlive, 4u);
        // The loop closes each level's world itself, and the framework calls TearDown once more
        // after the body, so it has to bear being run twice.
        TearDown();
        _spawns.clear();
        // The keys are pointers into the closed world; a later enemy at the same address would
        // otherwise inherit an old birth time.
        _born.clear();
        _bossAt = _lastDeath = -1;
        _maxAlive = 0;
    }
}

// A boss's row names the first level it may come at: the witch, whose Great Fireball kills at a
// touch, is kept out of the first five levels and comes from the sixth.
TEST_F(DirectorTest, ABossComesNoEarlierThanItsRowAllows) {
    // The draws of these seeds were picked with no pickup in the levels (a placed orb draws from
    // the same source).
    Manager::PickupPlan none;
    none.FromLevel = Utilities::GameConst::MAX_LEVEL;
    Manager::UsePickupPlan(&none);
    std::set<std::string> early, sixth;
    for (int level : {0, 2, 4, 5})
        for (uint64_t seed = 1; seed <= (level < 5 ? 6u : 20u); ++seed) {
            if (!_world) OpenWorld();
            Engine::Random::SeedRun(seed);
            Start(level);
            PlayLevel(0.2);
            const int row = Manager::EnemyManager::Instance().IndexBoss() + 5;
            const std::string name = EnemyConfigSheet::Get(row).enemyName;
            (level < 5 ? early : sixth).insert(name);
            EXPECT_GE(level + 1, EnemyConfigSheet::Get(row).firstLevel) << name;
            TearDown();
            _spawns.clear();
            _born.clear();
            _bossAt = _lastDeath = -1;
        }
    Manager::UsePickupPlan(nullptr);
    EXPECT_FALSE(early.contains("Ysmera the Ember Witch"));
    EXPECT_TRUE(sixth.contains("Ysmera the Ember Witch")) << "twenty draws among all five bosses";
}

TEST_F(DirectorTest, TheSecondEnemyComesTwoAndAHalfSecondsAfterTheFirstDied) {
    Start(3);
    Frames(60 * 3);
    ASSERT_EQ(_spawns.size(), 1u) << "the first enemy fights alone";
    Kill(Alive().front());
    double died = Now();
    // Three seconds leave half a second beyond the expected 2.5, enough to see the spawn even when
    // it is a frame late.
    Frames(60 * 3);
    ASSERT_GE(_spawns.size(), 2u);
    EXPECT_NEAR(_spawns[1].Time - died, 2.5, 1.5 / 60);
}

TEST_F(DirectorTest, NeverMoreThanFourAlive) {
    Start(20); // 14 normal enemies
    Frames(60 * 2);
    // The first enemy fights alone until it dies, so without this kill the field would never fill
    // up to four.
    Kill(Alive().front());
    Frames(60 * 30);
    EXPECT_EQ(Alive().size(), 4u);
    size_t before = _spawns.size();
    Frames(60 * 10);
    EXPECT_EQ(_spawns.size(), before) << "held back while four are alive";
    Kill(Alive().front());
    Frames(60 * 3);
    EXPECT_EQ(_spawns.size(), before + 1);
    EXPECT_LE(_maxAlive, 4u);
}

TEST_F(DirectorTest, ARestartRightAfterTheLastDeathBringsNoBossIntoTheReplay) {
    Start(0);
    auto& director = Manager::EnemyManager::Instance();
    Frames(60); // the level counts its enemies after a half-second pause
    // The loop leaves in the same frame in which the last death is counted, so the 0.7 s wait for
    // the boss is still running when the level is stopped.
    for (int frame = 0; frame < 60 * 120 && director.CurrentDeathInLevel() < director.CurrentTotalEnemy(); ++frame) {
        Frames(1);
        for (auto* e : Alive())
            if (Now() - SpawnTimeOf(e) >= 0.5) Kill(e);
    }
    ASSERT_EQ(director.CurrentDeathInLevel(), 3);
    director.StopSpawning(false);
    director.StartSpawning();
    // Two seconds are well past the boss's 0.7 s, so a boss left pending would show here. _spawns
    // was not cleared, hence 3 from the first run plus 1.
    Frames(60 * 2);
    EXPECT_LT(_bossAt, 0) << "the pending boss went with the stopped level";
    EXPECT_EQ(_spawns.size(), 4u) << "the replay's first archer";
}

TEST_F(DirectorTest, APlayerDeathHoldsTheWaveAndARestartCancelsTheBoss) {
    Start(0);
    PlayLevel(0.5);
    ASSERT_GE(_bossAt, 0);
    // The boss is out; the level is replayed before the next one: no boss may follow it in.
    _bossAt = -1;
    auto& director = Manager::EnemyManager::Instance();
    for (auto* e : Alive())
        if (!e->IsBoss) Kill(e);
    director.StopSpawning(false);
    EXPECT_TRUE(Alive().empty()) << "a restart clears the field at once";
    _spawns.clear();
    director.StartSpawning();
    Frames(60 * 2);
    ASSERT_EQ(_spawns.size(), 1u);
    EXPECT_EQ(director.CurrentDeathInLevel(), 0);
    // The flag has to go first, or the blow on the next line would not kill the player.
    Role::Player::Role()->IsInvulnerable = false;
    Role::Player::Role()->TakeDamage(nullptr, 100000, 1);
    Kill(Alive().front());
    Frames(90);
    EXPECT_EQ(_spawns.size(), 1u) << "nothing spawns while the player is dead";
    // The restart panel's Restart: a new player stands and the level starts over.
    _world->FindComponent<UI::GameplayHud>()->Restart();
    Frames(60 * 3);
    ASSERT_EQ(_spawns.size(), 2u);
    EXPECT_NE(Role::Player::Role(), nullptr);
    EXPECT_TRUE(Role::Player::Role()->IsAlive());
    EXPECT_EQ(director.CurrentDeathInLevel(), 0);
    EXPECT_LT(_bossAt, 0);
}

TEST_F(DirectorTest, ASwordmanTakesNoSeatAndItsDeathFreesNoOtherEnemysSeat) {
    Start(30);
    auto& director = Manager::EnemyManager::Instance();
    const auto& b = director.boundInitEnemy;
    // With b.x = 0, b.y = 0, b.z = 12 and b.w = 3 the first seat lies at (1, 1): a twelfth of the
    // width and a third of the height from the corner.
    const Engine::Vec2 seatZero{b.x + std::fabs(b.z - b.x) / 12, b.y + std::fabs(b.w - b.y) / 3};
    // Whoever sits on the first seat stays; the others fall a second after they came, and
    // swordmen once they stand by the player, until one falls while the first seat is taken.
    bool checked = false;
    for (int frame = 0; frame < 60 * 600 && !checked; ++frame) {
        Frames(1);
        for (auto* e : Alive()) {
            const bool onSeatZero = Engine::Vec2::Distance(e->GetTransform().Position(), seatZero) < 0.01f;
            if (e->type != CommonEnemyType::Swordman) {
                if (!onSeatZero && Now() - SpawnTimeOf(e) >= 1) Kill(e);
                continue;
            }
            auto* walk = e->GetComponent<Control::SwordmanController>();
            ASSERT_NE(walk, nullptr);
            // A swordman still on its way is left alone and looked at again in the next frame.
            if (walk->IsWalking()) continue;
            // Seats, spawns and deaths are copied before the kill, since the checks compare the
            // state on both sides of it.
            const std::set<int> seats = director.OccupiedSeats();
            const size_t spawned = _spawns.size();
            const int dead = director.CurrentDeathInLevel();
            Kill(e);
            EXPECT_EQ(director.OccupiedSeats(), seats) << "a swordman frees no seat";
            EXPECT_EQ(director.CurrentDeathInLevel(), dead + 1) << "its death counts";
            // A swordman that falls while seat 0 is free passes the two checks above but does not
            // end the search.
            checked = seats.count(0) > 0;
            // If the whole wave has already spawned there is no next enemy to wait for, so the
            // check is skipped.
            if (checked && static_cast<int>(spawned) < director.CurrentTotalEnemy()) {
                Frames(60 * 3);
                EXPECT_GT(_spawns.size(), spawned) << "its place in the wave goes to the next one";
            }
            // The frames run above may have changed the field, so the rest of this snapshot is
            // dropped and the next round takes a new one.
            break;
        }
    }
    EXPECT_TRUE(checked) << "no swordman fell while the first seat was taken";
}
