/*
 * Tests the static GameSaver facade over a SaveStore in a real directory. The fixture opens the
 * store and binds it, and Reopen closes and opens it again to show what survives a restart. The
 * tests write through the facade and read through the store, or the other way round, which proves
 * that the facade keeps no copy of its own. Missing, mistyped or damaged values must come back as
 * defaults. The last test runs with no store bound.
 */
#include "game/foundation/game_saver.hpp"

#include "game/foundation/game_key.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Valdrin::Utilities;
namespace fs = std::filesystem;

namespace {

// A sample record. Its initial values are what GetObject must return when a record is absent or
// unreadable.
struct WeaponState {
    int Id = -1;
    int Level = 0;
    bool Unlocked = false;
    std::vector<int> Crafts;
};

// The JSON library finds this pair by argument-dependent lookup, so both functions must stay in
// the same namespace as WeaponState.
void to_json(nlohmann::json& j, const WeaponState& w) {
    j = {{"id", w.Id}, {"level", w.Level}, {"unlocked", w.Unlocked}, {"crafts", w.Crafts}};
}

void from_json(const nlohmann::json& j, WeaponState& w) {
    // at() throws when a field is missing and get_to() when its type is wrong. By then earlier
    // fields may be filled: with only id 10 and level 4 present, both are set before "unlocked"
    // throws. The facade must therefore return a fresh object, not the half-filled one.
    j.at("id").get_to(w.Id);
    j.at("level").get_to(w.Level);
    j.at("unlocked").get_to(w.Unlocked);
    j.at("crafts").get_to(w.Crafts);
}

bool operator==(const WeaponState& a, const WeaponState& b) {
    return a.Id == b.Id && a.Level == b.Level && a.Unlocked == b.Unlocked && a.Crafts == b.Crafts;
}

class GameSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("valdrin_saver_" + std::to_string(getpid()));
        // Removes what an aborted run with the same process id may have left, so each test starts
        // with an empty store.
        fs::remove_all(_dir);
        Reopen();
    }
    void TearDown() override {
        // The order matters: unbind the facade, close the store, then delete its files. Otherwise
        // the facade would point to a destroyed store, or files would vanish under an open one.
        GameSaver::Use(nullptr);
        _store.reset();
        fs::remove_all(_dir);
    }
    // What the next start of the game would find.
    void Reopen() {
        GameSaver::Use(nullptr);
        // The old store is closed before the new one opens. Assigning directly would open the
        // directory a second time while the first store still held it.
        _store.reset();
        _store = Engine::SaveStore::Open(_dir);
        ASSERT_TRUE(_store);
        GameSaver::Use(_store.get());
    }

    fs::path _dir;
    std::unique_ptr<Engine::SaveStore> _store;
};

} // namespace

TEST_F(GameSaverTest, AbsentAndMistypedKeysGiveTheCallersDefault) {
    EXPECT_EQ(GameSaver::GetInt(GameKey::KEY_CURRENT_HELMET_ID, -1), -1);
    EXPECT_EQ(GameSaver::GetBool(GameKey::KEY_BACKGROUND_MUSIC, true), true);
    EXPECT_EQ(GameSaver::GetString(GameKey::KEY_FIRST_DAY_OPEN, ""), "");
    EXPECT_EQ(GameSaver::GetFloat("volume", 0.5f), 0.5f);

    // A value of another type is not reinterpreted: a bool is no int, an int no float.
    GameSaver::SetBool(GameKey::KEY_GOLD, true);
    GameSaver::SetInt("volume", 1);
    GameSaver::SetString(GameKey::KEY_DONE_NOTIFICATION, "1");
    // The defaults differ from what a conversion would give: true would become 1, not 0, and the
    // int 1 would become 1.0, not 0.5.
    EXPECT_EQ(GameSaver::GetInt(GameKey::KEY_GOLD, 0), 0);
    EXPECT_EQ(GameSaver::GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(GameSaver::GetInt(GameKey::KEY_DONE_NOTIFICATION, 0), 0);
    // IsExist asks only whether the key is present, so it is true even where GetInt falls back to
    // its default.
    EXPECT_TRUE(GameSaver::IsExist(GameKey::KEY_GOLD));
}

TEST_F(GameSaverTest, EverySetIsInTheStoreAtOnce) {
    GameSaver::SetInt(GameKey::KEY_GOLD, 250);
    GameSaver::SetFloat("volume", 0.3f);
    GameSaver::SetString(GameKey::KEY_FIRST_DAY_OPEN, "2024-06-11T10:00:00.0000000+02:00");
    GameSaver::SetBool(GameKey::KEY_VIBRATE, false);
    // Read through the store itself: nothing may sit in a cache of the facade.
    EXPECT_EQ(_store->GetInt(GameKey::KEY_GOLD), 250);
    EXPECT_EQ(_store->GetBool(GameKey::KEY_VIBRATE), false);

    Reopen();
    EXPECT_EQ(GameSaver::GetInt(GameKey::KEY_GOLD, 0), 250);
    // An exact comparison: the float must come back from disk with the same value, not a rounded
    // one.
    EXPECT_EQ(GameSaver::GetFloat("volume", 0), 0.3f);
    EXPECT_EQ(GameSaver::GetString(GameKey::KEY_FIRST_DAY_OPEN, ""), "2024-06-11T10:00:00.0000000+02:00");
    EXPECT_EQ(GameSaver::GetBool(GameKey::KEY_VIBRATE, true), false);

    // And a change made behind the facade's back is what the facade reads.
    _store->SetInt(GameKey::KEY_GOLD, 7);
    EXPECT_EQ(GameSaver::GetInt(GameKey::KEY_GOLD, 0), 7);
}

TEST_F(GameSaverTest, RecordsRoundTripAndUnreadableOnesReadAsDefault) {
    const std::string key = GameKey::Format(GameKey::KEY_PREFIX_WEAPON, 10);
    const WeaponState saved{10, 4, true, {1, 0, 3}};
    GameSaver::SetObject(key, saved);
    Reopen();
    EXPECT_TRUE(GameSaver::IsExist(key));
    // Read after reopening, so the record has gone through its stored form and back, with the
    // order of the crafts list kept.
    EXPECT_EQ(GameSaver::GetObject<WeaponState>(key), saved);

    const WeaponState fresh{};
    EXPECT_EQ(GameSaver::GetObject<WeaponState>("weapon_11"), fresh);
    struct Unreadable {
        const char* Name;
        std::function<void()> Store;
    };
    // Each case overwrites the same key through the store, past the facade's own serializing,
    // since SetObject would write a well-formed record. The last one stores a plain int where a
    // record is expected.
    const Unreadable cases[] = {
        {"not json", [&] { _store->SetRecord(key, "{\"id\": 10, \"lev"); }},
        {"missing field", [&] { _store->SetRecord(key, R"({"id":10,"level":4})"); }},
        {"wrong field type",
         [&] { _store->SetRecord(key, R"({"id":"ten","level":4,"unlocked":true,"crafts":[]})"); }},
        {"not a record", [&] { _store->SetInt(key, 10); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Store();
        EXPECT_EQ(GameSaver::GetObject<WeaponState>(key), fresh);
    }
}

TEST_F(GameSaverTest, ClearKeyAndClearAll) {
    GameSaver::SetInt(GameKey::KEY_LEVEL, 3);
    GameSaver::SetInt(GameKey::KEY_GOLD, 40);
    GameSaver::ClearKey(GameKey::KEY_LEVEL);
    // Clearing a key that was never stored is allowed and leaves the others alone.
    GameSaver::ClearKey("never_stored");
    EXPECT_FALSE(GameSaver::IsExist(GameKey::KEY_LEVEL));
    EXPECT_EQ(GameSaver::GetInt(GameKey::KEY_LEVEL, 0), 0);
    EXPECT_TRUE(GameSaver::IsExist(GameKey::KEY_GOLD));
    GameSaver::ClearAll();
    // Reopened so that the check reads what is on disk: the clearing has to be stored too.
    Reopen();
    EXPECT_FALSE(GameSaver::IsExist(GameKey::KEY_GOLD));
}

TEST(GameSaverUnbound, FallsBackToAPrivateStoreThatLeavesTheOpenedOneAlone) {
    auto opened = Engine::SaveStore::OpenInMemory();
    ASSERT_TRUE(opened);
    GameSaver::Use(opened.get());
    GameSaver::SetInt(GameKey::KEY_GOLD, 5);
    // From here the facade uses a store of its own. The opened one still exists, so its value can
    // be compared afterwards.
    GameSaver::Use(nullptr);

    EXPECT_NE(&GameSaver::Store(), opened.get());
    GameSaver::SetInt(GameKey::KEY_GOLD, 99);
    EXPECT_EQ(GameSaver::GetInt(GameKey::KEY_GOLD, 0), 99);
    EXPECT_EQ(opened->GetInt(GameKey::KEY_GOLD), 5);
    // Empties the fallback store, so the 99 is not left for later unbound use of the facade.
    GameSaver::ClearAll();
}
