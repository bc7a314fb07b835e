#include "engine/storage/save_store.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/progression/mystery_chests.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace Valdrin;
using Utilities::AchievementType;
namespace GameConst = Utilities::GameConst;
using Utilities::GameKey;
using Utilities::GameSaver;

namespace {

// A save on disk written with raw SQL, as an editor or a damaged file could leave it, then opened
// as the game opens it; the log is kept to see what was said about each value.
class HostileSaveTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Logger::ExtendLog::SetSink([this](Logger::ExtendLog::Level, const std::string& line) { _log.push_back(line); });
    }
    void TearDown() override {
        Logger::ExtendLog::SetSink(nullptr);
        WorldTest::TearDown();
        _disk.reset();
        fs::remove_all(_dir);
    }
    // Each statement inserts into save_entries(key, type, value); then the game's store opens it.
    void Stored(const std::vector<std::string>& inserts) {
        CloseWorld();
        _disk.reset();
        fs::remove_all(_dir);
        Engine::SaveStore::Open(_dir).reset();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((_dir / "save.db").c_str(), &db), SQLITE_OK);
        for (const std::string& insert : inserts)
            ASSERT_EQ(sqlite3_exec(db, ("INSERT OR REPLACE INTO save_entries VALUES(" + insert + ")").c_str(),
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK)
                << insert;
        sqlite3_close(db);
        OpenWorld();
        _disk = Engine::SaveStore::Open(_dir);
        ASSERT_TRUE(_disk);
        GameSaver::Use(_disk.get());
        _log.clear();
    }
    bool Logged(const std::string& part) const {
        for (const std::string& line : _log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    const fs::path _dir = fs::temp_directory_path() / ("valdrin_hostile_" + std::to_string(getpid()));
    std::vector<std::string> _log;
    std::unique_ptr<Engine::SaveStore> _disk;
};

} // namespace

// Each stored number is read on its own: bounded to what the game plays, or defaulted, and said.
TEST_F(HostileSaveTest, StoredNumbersAreBoundedOrDefaultedAndLogged) {
    struct Case {
        const char* Value;
        int Gold;
    };
    const Case cases[] = {
        {"2147483647", GameConst::MAX_GOLD}, {"2147483648", GameConst::MAX_GOLD},
        {"9223372036854775807", GameConst::MAX_GOLD}, {"-9223372036854775808", 0},
        {"'500'", 0}, {"500.7", 501}, {"x'01f4'", 0}, {"NULL", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        Stored({std::string("'gold', 1, ") + c.Value, "'level_key', 1, 1099511627776", "'no_headshot', 1, 7"});
        auto& data = Manager::GameData::Instance();
        EXPECT_EQ(data.Gold(), c.Gold);
        EXPECT_TRUE(Logged("stored gold ")) << "nothing said";
        EXPECT_EQ(data.CurrentLevel(), GameConst::MAX_LEVEL);
        EXPECT_TRUE(Logged("stored level_key 1099511627776 read as 9999"));
        EXPECT_EQ(data.NumberHeadshot(), 7) << "the other values are kept";
    }
}

// Counters at the top of an int go no further, and what they pay is bounded.
TEST_F(HostileSaveTest, CountersAtTheTopSaturateAndPayWithinBounds) {
    const std::string top = "2147483647";
    Stored({"'achievement_7', 5, '{\"achievementTimes\":" + top + ",\"currentProgress\":" + top +
                ",\"reachMaxAchievement\":false}'",
            "'achievement_0', 5, '{\"achievementTimes\":0,\"currentProgress\":" + top + ",\"reachMaxAchievement\":false}'",
            "'weapon_3', 5, '{\"isUnlock\":true,\"currentLevel\":2,\"currentCraft\":" + top + ",\"currentAdsViewed\":0}'",
            "'gold', 1, 100"});
    auto& achievements = Manager::AchievementHandler::Instance();
    auto& data = Manager::GameData::Instance();
    EXPECT_TRUE(Logged("achievement.achievementTimes 2147483647 read as 999999999"));
    achievements.PlusAchievement(AchievementType::DestroyEnemy, 1);
    EXPECT_EQ(achievements.GetAchievementData(AchievementType::DestroyEnemy)->CurrentProgress(), 2147483647);
    // Its goal and payment are held rather than wrapped round: the claim pays the most gold there is.
    achievements.ClaimAchievement(AchievementType::DestroyBoss);
    EXPECT_EQ(data.Gold(), GameConst::MAX_GOLD);

    auto& records = Manager::WeaponDataHandler::Instance();
    EXPECT_EQ(records.GetWeaponData(3)->currentCraft, GameConst::MAX_STORED_COUNT);
    records.AddCraftAt(3, 1);
    EXPECT_EQ(records.GetWeaponData(3)->currentCraft, GameConst::MAX_STORED_COUNT);
    EXPECT_EQ(records.GetWeaponLevel(3), 2);

    // The next start reads what was stored.
    const int gold = data.Gold();
    CloseWorld();
    OpenWorld();
    GameSaver::Use(_disk.get());
    EXPECT_EQ(Manager::GameData::Instance().Gold(), gold);
}

// One bad field or entry costs only itself.
TEST_F(HostileSaveTest, ABadFieldOrEntryCostsOnlyItself) {
    Stored({"'weapon_2', 5, '{\"isUnlock\":true,\"currentLevel\":3,\"currentCraft\":1e400,\"currentAdsViewed\":0}'",
            "'mystery_chests', 5, '[{\"level\":4,\"numberItem\":1,\"rewards\":[],\"granted\":0},"
            "{\"level\":\"nine\",\"numberItem\":2,\"rewards\":[],\"granted\":0},7,"
            "{\"level\":14,\"numberItem\":2,\"rewards\":[],\"granted\":0}]'"});
    auto* weapon = Manager::WeaponDataHandler::Instance().GetWeaponData(2);
    EXPECT_TRUE(weapon->isUnlock);
    EXPECT_EQ(weapon->currentLevel, 3);
    EXPECT_EQ(weapon->currentCraft, 0);
    EXPECT_TRUE(Logged("1e400 is beyond a double"));
    EXPECT_EQ(Manager::MysteryChests::Count(), 3) << "the entry that is no chest is dropped, the rest kept";
    EXPECT_EQ(Manager::MysteryChests::Front()->level, 4);
    EXPECT_TRUE(Logged("mystery chest.level \"nine\""));
}
