#include "engine/core/random.hpp"
#include "engine/storage/save_store.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/mystery_chests.hpp"
#include "game/progression/reward_config_data.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace Valdrin;
using Data::Scriptable::RewardConfigData;

namespace {

// The defaults make a valid entry, so a case spells out only the field it means to spoil.
std::string Entry(int id, int percentage = 50, int visual = 0) {
    return "{\"id\": " + std::to_string(id) +
           ", \"name\": \"Craft\", \"percentage\": " + std::to_string(percentage) +
           ", \"visual\": " + std::to_string(visual) + "}";
}

std::string Config(std::initializer_list<std::string> entries) {
    std::string text = "{\"craft_gold\": 40, \"rewards\": [";
    bool first = true;
    for (const std::string& e : entries) {
        text += (first ? "" : ", ") + e;
        first = false;
    }
    return text + "]}";
}

} // namespace

TEST(RewardConfig, TheShippedChestConfigurationLoads) {
    auto result = RewardConfigData::LoadFile(std::filesystem::path(VALDRIN_DATA_DIR) /
                                             Data::Scriptable::REWARD_CONFIG_FILE);
    // Stops here on a failed load and shows its error, since the lines below dereference Config.
    ASSERT_TRUE(result.Config) << result.Error;
    ASSERT_GE(result.Config->rewards.size(), 4u);
    for (size_t i = 0; i < result.Config->rewards.size(); ++i)
        EXPECT_EQ(result.Config->rewards[i].id, static_cast<int>(i));
}

// A chest looks its draw up by position and falls back on the ids 0 to 3: an asset that cannot
// serve that is refused with one line naming the asset, the entry and the field.
TEST(RewardConfig, AConfigurationAChestCannotUseIsRefused) {
    struct Case {
        std::string Text;
        std::string Says;
    };
    const Case cases[] = {
        {Config({Entry(0), Entry(1), Entry(2)}),
         "reward_config.json: \"rewards\" needs at least 4 entries (a chest's fallback ids), has 3"},
        {Config({Entry(0), Entry(1), Entry(3), Entry(2)}),
         "reward_config.json: entry 2: field \"id\" must be 2, the entry's position"},
        {Config({Entry(0), Entry(1), Entry(2), "{\"name\": \"x\", \"percentage\": 5, \"visual\": 0}"}),
         "reward_config.json: entry 3: field \"id\" must be an integer"},
        {Config({Entry(0), Entry(1, 101), Entry(2), Entry(3)}),
         "reward_config.json: entry 1: field \"percentage\" must be a whole number from 0 to 100"},
        {Config({Entry(0), Entry(1), Entry(2), Entry(3, 5, 12)}),
         "reward_config.json: entry 3: field \"visual\" must name a weapon's picture, 0 to 11"},
        {Config({Entry(0), Entry(1), Entry(2), Entry(3), Entry(4), Entry(5), Entry(6), Entry(7), Entry(8),
                 Entry(9), Entry(10), Entry(11), Entry(12)}),
         "reward_config.json: \"rewards\" has 13 entries, one per weapon at most (12)"},
        {"{\"rewards\": {}}", "reward_config.json: needs \"rewards\", an array of entries"},
        {"{\"rewards\": [" + Entry(0) + "," + Entry(1) + "," + Entry(2) + "," + Entry(3) + "]}",
         "reward_config.json: field \"craft_gold\" (the gold a craft no weapon can use gives instead) must be a "
         "whole number from 1 to 100000"},
        {"{\"rewards\": [], \"rewards\": []}", "reward_config.json: key \"rewards\" appears twice"},
    };
    for (const Case& c : cases) {
        auto result = RewardConfigData::Parse(c.Text, "reward_config.json");
        EXPECT_FALSE(result.Config) << c.Says;
        EXPECT_EQ(result.Error.rfind(c.Says, 0), 0u) << result.Error;
    }
}

TEST(RewardConfig, ADrawTestsEveryEntryAndFallsBackOnTheIdsInTurn) {
    // A fixed seed makes the draws the same in each run, so the limits below cannot fail by
    // chance.
    Engine::Random::Shared().Seed(7);
    auto sure = RewardConfigData::Parse(Config({Entry(0, 0), Entry(1, 100), Entry(2, 0), Entry(3, 0)}), "t");
    ASSERT_TRUE(sure.Config) << sure.Error;
    int fallback = 0;
    const auto ids = sure.Config->Draw(200, fallback);
    ASSERT_EQ(ids.size(), 200u);
    EXPECT_EQ(fallback, 0) << "an entry at 100 qualifies in every draw";
    // Each of the three entries at 0 still qualifies once in 101 tests, so about 200 * 3 / 101, or
    // 6, draws have a second candidate that could win. The id 1 is therefore expected nearly
    // always, not always.
    EXPECT_GT(std::count(ids.begin(), ids.end(), 1), 190);

    // Entries at 0 qualify only when the drawn number is 0: once in 101 tests each.
    auto rare = RewardConfigData::Parse(Config({Entry(0, 0), Entry(1, 0), Entry(2, 0), Entry(3, 0)}), "t");
    ASSERT_TRUE(rare.Config);
    fallback = 0;
    const auto first = rare.Config->Draw(3, fallback);
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2})) << "no candidate: 0, 1, 2 in turn";
    const int draws = 20000;
    // Draw counts up through this reference each time it falls back. It is a running count and not
    // an id, so after the draws it tells how many had no candidate.
    fallback = 0;
    rare.Config->Draw(draws, fallback);
    // No candidate means that all four entries fail at once: (100 / 101)^4, about 0.961.
    const double none = std::pow(100.0 / 101.0, 4);
    EXPECT_NEAR(static_cast<double>(fallback) / draws, none, 0.01);
}

// No dead draw: crafts of a weapon that can use no more (the plain spear, a weapon at the top or
// holding all it needs) give the next entry that can, and gold once none can.
TEST(RewardConfig, ADrawOfCraftsNoWeaponCanUseGivesTheNextEntryOrGold) {
    Engine::Random::Shared().Seed(7);
    auto sure = RewardConfigData::Parse(Config({Entry(0, 100), Entry(1, 0), Entry(2, 0), Entry(3, 0)}), "t");
    ASSERT_TRUE(sure.Config) << sure.Error;
    int fallback = 0;
    // Weapon 0 takes none, weapon 2 two more, weapon 3 one more.
    const int left[] = {0, 0, 2, 1};
    const auto ids = sure.Config->Draw(4, fallback, [&left](int id) { return left[id]; });
    EXPECT_EQ(ids, (std::vector<int>{2, 2, 3, RewardConfigData::GOLD_REWARD}));
    EXPECT_EQ(sure.Config->craftGold, 40);
}

TEST(RewardConfig, RewardsPerChestGrowWithTheWonLevel) {
    struct Case {
        int WonLevel, Mystery, Video;
    };
    // Counted from 0; the video chest's rule rounds 15 * 0.067 = 1.005 down to 1.
    for (const Case c : {Case{0, 1, 1}, Case{9, 1, 1}, Case{10, 2, 1}, Case{14, 2, 1}, Case{15, 2, 2},
                         Case{29, 3, 2}, Case{34, 4, 3}, Case{46, 4, 4}, Case{9998, 4, 4}}) {
        EXPECT_EQ(Manager::MysteryChests::NumberItemFor(c.WonLevel), c.Mystery) << c.WonLevel;
        // The expected numbers fit one plus the rounded-down product, held at 4: 14 * 0.067 =
        // 0.938 gives 1, 46 * 0.067 = 3.082 gives 4, and level 9998 still gives 4.
        EXPECT_EQ(Manager::MysteryChests::NumberItemForVideo(c.WonLevel), c.Video) << c.WonLevel;
    }
    // Counted from 0, the levels 4, 9 and 14 are the fifth, tenth and fifteenth, and each fifth
    // one earns a chest. -1 needs care: one more than it is 0, which is also a multiple of five,
    // yet it must earn nothing.
    for (int won : {4, 9, 14, 99})
        EXPECT_TRUE(Manager::MysteryChests::EarnsChest(won)) << won;
    for (int won : {-1, 0, 3, 5, 10})
        EXPECT_FALSE(Manager::MysteryChests::EarnsChest(won)) << won;
}

// The owed chests survive as stored: a damaged count or draw is drawn again rather than read
// past the rewards a chest holds, and marking the last reward drops the chest.
TEST(RewardConfig, OwedChestsAreReadWithinWhatAChestHolds) {
    auto store = Engine::SaveStore::OpenInMemory();
    // GameSaver is handed a plain pointer while the test owns the store. It is set back to null at
    // the end, before the store is destroyed.
    Utilities::GameSaver::Use(store.get());
    using Manager::MysteryChests;
    Utilities::GameSaver::SetString(Utilities::GameKey::KEY_MYSTERY_CHESTS, "not json");
    EXPECT_EQ(MysteryChests::Count(), 0);
    // The first chest claims 9 items, which is cut to 4. Its nine rewards then no longer fit and
    // are dropped, and the 12 granted go back to 0 with them. The second chest is sound and holds
    // a single reward.
    Utilities::GameSaver::Store().SetRecord(
        Utilities::GameKey::KEY_MYSTERY_CHESTS,
        R"([{"level":4,"numberItem":9,"rewards":[1,2,3,4,5,6,7,8,9],"granted":12},{"level":9,"numberItem":1,"rewards":[2],"granted":0}])");
    auto front = MysteryChests::Front();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->numberItem, 4);
    EXPECT_FALSE(front->Drawn()) << "a draw that does not fit its chest is made again";
    EXPECT_EQ(front->granted, 0);
    MysteryChests::PopFront();
    // After the pop the one-reward chest is in front. Index 0 is its last reward, so marking it
    // removes the chest and leaves none owed.
    MysteryChests::MarkGranted(0);
    EXPECT_EQ(MysteryChests::Count(), 0);
    Utilities::GameSaver::Use(nullptr);
}
