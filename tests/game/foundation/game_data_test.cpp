/*
 * Checks that GameData bounds what it reads from the save, stores changes at once and announces
 * them, and that GameInit fills the config tables before another component reads them. Each test
 * has its own in-memory store behind the static GameSaver. Worlds come and go within a test while
 * that store stays, which is how a restart is played out. The change events are static too, so a
 * test that subscribes has to unsubscribe before its captured locals go out of scope.
 */
#include "engine/core/component.hpp"
#include "engine/core/world.hpp"
#include "engine/storage/save_store.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/deserializer.hpp"
#include "game/progression/game_init.hpp"
#include "tests/support/config_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using Valdrin::Manager::GameData;
using Valdrin::Utilities::GameKey;
using Valdrin::Utilities::GameSaver;

namespace {

// A world and a fresh in-memory save for each test.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        _store = Engine::SaveStore::OpenInMemory();
        GameSaver::Use(_store.get());
    }
    void TearDown() override { GameSaver::Use(nullptr); }

    // No frame is run here and callers read the values straight away, so they must be available as
    // soon as the component is added.
    GameData& Make(Engine::World& world) { return *world.CreateObject("GameData")->AddComponent<GameData>(); }

    std::unique_ptr<Engine::SaveStore> _store;
};

} // namespace

TEST_F(GameDataTest, FirstStartDefaults) {
    Engine::World world;
    GameData& d = Make(world);
    EXPECT_EQ(d.CurrentLevel(), 0);
    EXPECT_EQ(d.CurrentWeaponId(), 0);
    EXPECT_EQ(d.CurrentHelmetId(), -1);
    EXPECT_EQ(d.CurrentShieldId(), -1);
    EXPECT_EQ(d.Gold(), 0);
}

TEST_F(GameDataTest, ChangesAreStoredAtOnceAndAnnounced) {
    {
        Engine::World world;
        GameData& d = Make(world);
        std::vector<int> gold;
        int levels = 0;
        GameData::OnGoldChange.Subscribe(this, [&](int v) { gold.push_back(v); });
        GameData::OnLevelChange.Subscribe(this, [&] { ++levels; });
        d.AddGold(100);
        EXPECT_EQ(GameSaver::GetInt(GameKey::KEY_GOLD, -1), 100) << "stored before any save pass";
        // Refused with 100 gold in hand, so it changes and announces nothing: the list below has
        // four entries for five calls.
        EXPECT_FALSE(d.MinusGold(101));
        EXPECT_TRUE(d.MinusGold(100));
        EXPECT_TRUE(d.MinusGold(0)) << "0 with 0 gold succeeds";
        d.AddGold(-5);
        EXPECT_EQ(d.Gold(), -5) << "no check of sign";
        // The event carries the change, not the new total: spending 100 of 100 is announced as
        // -100.
        EXPECT_EQ(gold, (std::vector<int>{100, -100, 0, -5}));
        d.IncreaseLevel();
        d.SetCurrentHelmet(3);
        d.AddNumberHeadshot(1);
        EXPECT_EQ(levels, 1);
        GameData::OnGoldChange.Unsubscribe(this);
        GameData::OnLevelChange.Unsubscribe(this);
    }
    Engine::World again;
    GameData& d = Make(again);
    EXPECT_EQ(d.CurrentLevel(), 1);
    EXPECT_EQ(d.CurrentHelmetId(), 3);
    EXPECT_EQ(d.NumberHeadshot(), 1);
    EXPECT_EQ(d.Gold(), 0) << "a stored debt reads back as no gold";
}

TEST_F(GameDataTest, StoredValuesAreReadWithinWhatTheGamePlays) {
    constexpr int MAX = std::numeric_limits<int>::max();
    constexpr int MIN = std::numeric_limits<int>::min();
    struct Case {
        int level, gold, kills, weapon, helmet, shield;
        int expectLevel, expectGold, expectKills, expectWeapon, expectHelmet, expectShield;
    };
    // Levels are held to 0 to 9999 and gold to 0 to 999999999; counts start at 0 and may reach the
    // top of an int. An id out of range falls back instead of being clamped: weapon 12 becomes 0
    // and shield 8 becomes -1, while the last row shows 11 and 7 being kept.
    const Case cases[] = {
        {-5, -7, -1, -3, -2, -9, 0, 0, 0, 0, -1, -1},
        {MAX, MAX, MAX, 12, 12, 8, 9999, 999999999, MAX, 0, -1, -1},
        {MIN, MIN, MIN, MAX, MIN, MAX, 0, 0, 0, 0, -1, -1},
        {41, 1234, 77, 11, 11, 7, 41, 1234, 77, 11, 11, 7},
    };
    // The rows share one store. Each pass overwrites all seven keys before it creates its world,
    // so the gold, kills and level added at the end of a pass do not leak into the next.
    for (const Case& c : cases) {
        GameSaver::SetInt(GameKey::KEY_LEVEL, c.level);
        GameSaver::SetInt(GameKey::KEY_GOLD, c.gold);
        GameSaver::SetInt(GameKey::KEY_NUMBER_KILLED_ENEMY, c.kills);
        GameSaver::SetInt(GameKey::KEY_NUMBER_HEADSHOT, c.kills);
        GameSaver::SetInt(GameKey::KEY_CURRENT_WEAPON_ID, c.weapon);
        GameSaver::SetInt(GameKey::KEY_CURRENT_HELMET_ID, c.helmet);
        GameSaver::SetInt(GameKey::KEY_CURRENT_SHIELD_ID, c.shield);
        Engine::World world;
        GameData& d = Make(world);
        EXPECT_EQ(d.CurrentLevel(), c.expectLevel) << c.level;
        EXPECT_EQ(d.Gold(), c.expectGold) << c.gold;
        EXPECT_EQ(d.NumberKilledEnemy(), c.expectKills) << c.kills;
        EXPECT_EQ(d.NumberHeadshot(), c.expectKills) << c.kills;
        EXPECT_EQ(d.CurrentWeaponId(), c.expectWeapon) << c.weapon;
        EXPECT_EQ(d.CurrentHelmetId(), c.expectHelmet) << c.helmet;
        EXPECT_EQ(d.CurrentShieldId(), c.expectShield) << c.shield;
        const int enemies = d.GetTotalEnemyByCurrentLevel();
        EXPECT_GE(enemies, 3) << "level " << d.CurrentLevel();
        EXPECT_LE(d.GetHp(MAX, true), 1500);
        EXPECT_GE(d.GetHp(1, false), 1);
        // The balance may already be 999999999, and a plain int sum with MAX would overflow.
        d.AddGold(MAX);
        d.AddNumberEnemyKilled(MAX);
        EXPECT_EQ(d.Gold(), 999999999) << "gold saturates";
        EXPECT_EQ(d.NumberKilledEnemy(), MAX) << "counts saturate";
        d.SetLevel(MAX);
        EXPECT_EQ(d.CurrentLevel(), 9999);
        EXPECT_GT(d.GetTotalEnemyByCurrentLevel(), enemies - 1);
    }
}

TEST_F(GameDataTest, ScoreRules) {
    Engine::World world;
    GameData& d = Make(world);
    std::vector<int> score, best;
    GameData::OnScoreChange.Subscribe(this, [&](int v) { score.push_back(v); });
    GameData::OnHighScoreChange.Subscribe(this, [&](int v) { best.push_back(v); });
    d.SetHighScore(0);
    d.AddScore(5);
    // Taking 9 from 5 stops at 0 and is announced as 0; the -1 that follows is not announced,
    // which leaves three events for four calls.
    d.MinusScore(9);
    d.SetScore(-1);
    d.SetScore(7);
    // Offers the running score, 7, as the new best; the 3 after it is lower and changes nothing.
    d.SaveHighScore();
    d.SetHighScore(3);
    EXPECT_EQ(score, (std::vector<int>{5, 0, 7}));
    EXPECT_EQ(best, (std::vector<int>{0, 7})) << "an equal best is re-stored, a lower one ignored";
    EXPECT_EQ(GameSaver::GetInt(GameKey::KEY_HIGH_SCORE, -1), 7);
    GameData::OnScoreChange.Unsubscribe(this);
    GameData::OnHighScoreChange.Unsubscribe(this);
}

TEST_F(GameDataTest, LevelFormulas) {
    struct Case {
        int level, enemies;
    };
    const Case cases[] = {{0, 3}, {1, 3}, {2, 4},  {3, 5},  {4, 5},  {5, 6},  {7, 7},
                          {9, 8}, {14, 10}, {19, 12}, {29, 17}, {49, 24}, {99, 41}};
    Engine::World world;
    GameData& d = Make(world);
    for (const Case& c : cases) {
        d.SetLevel(c.level);
        EXPECT_EQ(d.GetTotalEnemyByCurrentLevel(), c.enemies) << "level " << c.level;
    }
    d.SetLevel(0);
    EXPECT_EQ(d.GetHp(100, true), 95);
    EXPECT_EQ(d.GetHp(400, false), 350);
    // Without the flag, 400 gives 350 here just as at level 0. With it, 1000 becomes 1490 and 1200
    // meets the ceiling of 1500.
    d.SetLevel(99);
    EXPECT_EQ(d.GetHp(400, false), 350);
    EXPECT_EQ(d.GetHp(1000, true), 1490);
    EXPECT_EQ(d.GetHp(1200, true), 1500);
}

TEST_F(GameDataTest, ACopyInALaterSceneNeverWritesItsDefaultsOverProgress) {
    Engine::World world;
    world.RegisterScene("A", [](Engine::World& w) { w.CreateObject("GameData")->AddComponent<GameData>(); });
    world.LoadScene("A");
    GameData::Instance().AddGold(250);
    GameData::Instance().SetLevel(4);
    int writes = 0;
    // Set after the two changes above, so the counter sees only writes made from the second load
    // onwards.
    _store->SetWriteListener([&](const std::string&) { ++writes; });
    world.LoadScene("A"); // the copy removes itself at creation, then is destroyed
    world.Frame(1.0f / 60);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(GameSaver::GetInt(GameKey::KEY_GOLD, -1), 250);
    EXPECT_EQ(GameSaver::GetInt(GameKey::KEY_LEVEL, -1), 4);
    world.SetApplicationPaused(true);
    EXPECT_EQ(writes, 8) << "pausing saves the whole record once";
    world.SetApplicationPaused(false);
    EXPECT_EQ(writes, 8) << "resuming saves nothing";
}

TEST_F(GameDataTest, GameInitLoadsTablesBeforeAnyoneReadsThemAndCountsGames) {
    // A component placed after start-up that reads a table as soon as it exists.
    struct Reader : Engine::Component {
        size_t RowsAtCreation = 0;
        void OnCreate() override { RowsAtCreation = AchievementSheet::GetDictionary().size(); }
    };
    // Other tests of this process filled the tables already; here only GameInit may fill them.
    Valdrin::Data::Deserializer::Clear();
    ASSERT_TRUE(AchievementSheet::GetDictionary().empty());
    GameSaver::SetInt(GameKey::KEY_PLAYED_TIMES, 3);
    Engine::World world;
    Valdrin::Manager::GameInit* init = nullptr;
    Reader* reader = nullptr;
    world.RegisterScene("First", [&](Engine::World& w) {
        // Order matters: GameInit is placed and given its set before the reader, whose row count
        // is right only if the tables are filled by the time it is created.
        init = w.CreateObject("GameInit")->AddComponent<Valdrin::Manager::GameInit>();
        init->set = &Valdrin::Testing::ShippedConfig();
        reader = w.CreateObject("Reader")->AddComponent<Reader>();
    });
    world.LoadScene("First");
    EXPECT_TRUE(Valdrin::Data::Deserializer::IsLoaded());
    EXPECT_EQ(reader->RowsAtCreation, Valdrin::Testing::ShippedConfig().Achievements.size());
    // Without this, an empty shipped table would let 0 equal 0 and hide a load that never ran.
    EXPECT_GT(reader->RowsAtCreation, 0u);
    world.Frame(1.0f / 60);
    EXPECT_EQ(init->NumberPlayed(), 3) << "read from the save at the first frame";
    init->IncreasePlayedTimes();
    init->IncreasePlayedTimes();
    // 3 from the save plus two calls, stored by the calls themselves with no frame run after them.
    EXPECT_EQ(GameSaver::GetInt(GameKey::KEY_PLAYED_TIMES, 0), 5);
}
