/*
 * Checks that filling the object pools before a fight follows the configured counts and leaves the
 * course of the fight unchanged. One part loads the gameplay scene and counts the instances
 * waiting in each pool. Another plays the same seeded level with and without prewarming and
 * compares the two event traces as text. The last feeds small JSON texts to the parser and checks
 * the sheet or the error that comes back.
 */
#include "app/cli.hpp"
#include "app/sim.hpp"
#include "engine/core/random.hpp"
#include "engine/core/trace.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/pool_prewarm.hpp"
#include "game/content/scenes.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/enemies/player_skilled_controller.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "tests/support/config_fixture.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

using namespace Valdrin;

namespace {

class FightPrewarmTest : public Testing::WorldTest {
protected:
    // The sheet in use is set by address and may be a local of the test body, which is gone by
    // now. It is therefore unset before the world is torn down, and this runs even when an ASSERT
    // ended the test early.
    void TearDown() override {
        Content::UsePoolPrewarm(nullptr);
        WorldTest::TearDown();
    }
    // One bot-played level in a fresh world, its event trace returned.
    std::string PlayLevel(const Content::PoolPrewarmSheet& sheet, int level, uint64_t seed = 7,
                          bool skilled = false) {
        // A new world for each call, so that a second run in the same test inherits no pools or
        // objects from the first.
        CloseWorld();
        OpenWorld();
        Content::UsePoolPrewarm(&sheet);
        // Seeded before the scene is loaded, so random draws made during the load repeat from run
        // to run as well.
        Engine::Random::SeedRun(seed);
        // The process id keeps test processes that run at the same time from writing to one
        // another's trace.
        const auto file =
            std::filesystem::temp_directory_path() / ("valdrin_prewarm_" + std::to_string(::getpid()));
        Utilities::GameSaver::SetInt(Utilities::GameKey::KEY_LEVEL, level);
        Content::SceneOptions scenes{.BotPlayer = true};
        // The scene options and the run options below both carry the choice of bot, and the two
        // have to agree.
        if (skilled) scenes.SkilledBot = Control::SkilledBotSettings{};
        Content::RegisterScenes(*_world, &Testing::ShippedConfig(), scenes);
        // Opened before the scene loads, so events of the load are in the trace too. It is an
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(Engine::Trace::Open(file));
        _world->LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
        App::Options options;
        options.RunMode = App::Mode::Sim;
        options.Level = level;
        options.Levels = 1;
        options.Bot = true;
        options.SkilledBot = skilled;
        App::RunSim(*_world, options);
        // Closed before the file is read back, so that no buffered event is missing from the
        // returned text.
        Engine::Trace::Close();
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::filesystem::remove(file);
        return text.str();
    }
};

} // namespace

TEST_F(FightPrewarmTest, ALevelLoadPrewarmsWhatTheShippedFileSays) {
    const Content::PoolPrewarmSheet& sheet = Content::PoolPrewarm();
    ASSERT_FALSE(sheet.Entries.empty());
    Content::RegisterScenes(*_world, &Testing::ShippedConfig());
    _world->LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
    Engine::PoolManager* pools = Engine::PoolManager::Current();
    ASSERT_NE(pools, nullptr);
    // Counted with no frame run since the load, while the pools are still as the load left them. A
    // misspelt template name in the sheet would show here as a waiting count that does not match.
    for (const auto& e : sheet.Entries) {
        const Engine::Pool* pool = pools->Find(e.Pool);
        ASSERT_NE(pool, nullptr) << e.Pool;
        EXPECT_EQ(pool->WaitingCount(e.Template), e.Count)
            << e.Pool << " " << e.Template << ": a name the fight knows";
    }
}

// Which weapon the player throws is known once the fighter takes it up: from then on the
// shipped count of it waits in the weapon pool, and a switch back and forth tops each weapon up
// to that count once instead of adding a pile at every switch.
TEST_F(FightPrewarmTest, TakingUpAWeaponPrewarmsThePlayersThrownOnes) {
    const int count = Content::PoolPrewarm().PlayerWeapon;
    ASSERT_GT(count, 0);
    Content::RegisterScenes(*_world, &Testing::ShippedConfig());
    _world->LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
    // Gives the player its first frames, in which it takes up the starting weapon.
    Frames(2);
    Role::PlayerRole* player = Role::Player::Role();
    ASSERT_NE(player, nullptr);
    Role::PlayerEquipment* equipment = player->Equipment();
    ASSERT_NE(equipment, nullptr);
    ASSERT_EQ(equipment->CurrentWeaponIndex(), 0);
    const Engine::Pool* weapons = Engine::PoolManager::Current()->Find(Utilities::GameConst::WEAPON_POOL);
    ASSERT_NE(weapons, nullptr);
    // Indexed by weapon, in step with the ids passed to ChangeWeapon. The test needs at least two
    // entries.
    const auto& thrown = Content::PlayerProjectiles()->Projectiles;
    EXPECT_EQ(weapons->WaitingCount(thrown[0].Prefab.Name), count);
    EXPECT_EQ(weapons->WaitingCount(thrown[1].Prefab.Name), 0) << "only the weapon taken up";

    // With a count of 6, adding a pile at each switch would end with 18 of weapon 0 and 12 of
    // weapon 1; topping up leaves 6 of each.
    for (int id : {1, 0, 1, 0})
        equipment->ChangeWeapon(id);
    Frames(1);
    EXPECT_EQ(weapons->WaitingCount(thrown[0].Prefab.Name), count);
    EXPECT_EQ(weapons->WaitingCount(thrown[1].Prefab.Name), count);
}

// The fight is the same event for event whether its pools (the player's own weapon among them)
// were prewarmed or made their instances as it went.
TEST_F(FightPrewarmTest, PrewarmedPoolsLeaveTheFightAsItWas) {
    const Content::PoolPrewarmSheet& shipped = Content::PoolPrewarm();
    // A default-made sheet asks for no prewarming, so this run makes its instances on demand.
    const Content::PoolPrewarmSheet cold;
    const std::string made = PlayLevel(cold, 8);
    // Two traces without a single throw could match and prove nothing, so the first must contain
    // one.
    ASSERT_NE(made.find("\"ev\":\"throw\""), std::string::npos);
    // Compared inside EXPECT_TRUE, so a failure does not print two whole traces.
    EXPECT_TRUE(PlayLevel(shipped, 8) == made);
    // A fight in which a first throw of the player's own weapon, made before the enemies it
    // meets, would otherwise meet them in another order.
    const std::string skilled = PlayLevel(cold, 0, 2, true);
    EXPECT_TRUE(PlayLevel(shipped, 0, 2, true) == skilled);
}

TEST(FightPrewarmSheet, RefusesWhatItCannotUseWithOneLine) {
    struct Case {
        const char* Text;
        const char* Says;
    };
    // The count rows step just outside the range at both ends, with -1 and 257, and try a
    // fraction. A repeated key is refused as well, instead of one value silently replacing the
    // other.
    const Case cases[] = {
        {R"({"WeaponPool": {"Arrow": 4}, "EffectPool": {"Blood": 2}})", ""},
        {R"([1, 2])", "pools.json: must be an object of pools"},
        {R"({"ArrowPool": {"Arrow": 4}})",
         "pools.json: \"ArrowPool\" is not a pool (WeaponPool, EffectPool or InformPool)"},
        {R"({"WeaponPool": 4})", "pools.json: \"WeaponPool\" must be an object of template counts"},
        {R"({"WeaponPool": {"Arrow": -1}})",
         "pools.json: \"WeaponPool\": \"Arrow\" must be an integer from 0 to 256"},
        {R"({"WeaponPool": {"Arrow": 2.5}})",
         "pools.json: \"WeaponPool\": \"Arrow\" must be an integer from 0 to 256"},
        {R"({"WeaponPool": {"Arrow": 257}})",
         "pools.json: \"WeaponPool\": \"Arrow\" must be an integer from 0 to 256"},
        {R"({"WeaponPool": {"Arrow": 4, "Arrow": 5}})",
         "pools.json: not valid JSON (key \"Arrow\" appears twice"},
    };
    for (const Case& c : cases) {
        const auto result = Content::ParsePoolPrewarm(c.Text, "pools.json");
        // A sheet must come back exactly when the row expects no message.
        EXPECT_EQ(result.Sheet.has_value(), *c.Says == 0) << c.Text;
        // The error has to begin with the expected text. What follows is left open, as in the last
        // row, whose text stops before the closing parenthesis.
        EXPECT_EQ(result.Error.find(c.Says), 0u) << c.Text << ": " << result.Error;
    }
    const auto ok = Content::ParsePoolPrewarm(cases[0].Text, "pools.json");
    ASSERT_TRUE(ok.Sheet);
    ASSERT_EQ(ok.Sheet->Entries.size(), 2u);
    EXPECT_EQ(ok.Sheet->Entries[1].Pool, "EffectPool") << "file order";
    EXPECT_EQ(ok.Sheet->Entries[1].Template, "Blood");
    EXPECT_EQ(ok.Sheet->Entries[1].Count, 2);
    EXPECT_EQ(ok.Sheet->PlayerWeapon, 0);

    // The player's count is kept apart: it names no template.
    const auto player = Content::ParsePoolPrewarm(
        R"({"WeaponPool": {"Arrow": 4, "Player's weapon": 6}, "EffectPool": {"Player's weapon": 2}})",
        "pools.json");
    // Four values go in and only two entries come out besides the player's count: the 6 under
    // WeaponPool is moved to PlayerWeapon, while the same key under EffectPool stays an ordinary
    // template.
    ASSERT_TRUE(player.Sheet);
    EXPECT_EQ(player.Sheet->PlayerWeapon, 6);
    ASSERT_EQ(player.Sheet->Entries.size(), 2u);
    EXPECT_EQ(player.Sheet->Entries[0].Template, "Arrow");
    EXPECT_EQ(player.Sheet->Entries[1].Pool, "EffectPool") << "an effect of that name is no weapon";
}
