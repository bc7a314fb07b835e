/*
 * Checks that the shipped fight file parses into its typed sections and that a faulty one is
 * refused with a message naming the place. The faulty texts are mostly the shipped file with one
 * spot changed, so each differs from a valid file only in the fault under test. They depend on the
 * exact spelling and spacing of that file.
 */
#include "game/progression/fight_tunables.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace Valdrin::Data {
namespace {

// A file that cannot be opened gives an empty text here, and the failure then shows up in the
// parse result.
std::string Shipped() {
    std::ifstream in(std::string(VALDRIN_DATA_DIR) + "/" + FIGHT_FILE);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped file with its first `from` written as `to`.
std::string With(const std::string& from, const std::string& to) {
    std::string text = Shipped();
    // Matches character by character, spaces included, and changes the first occurrence only.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Replacing at npos would throw; the unchanged text is returned and the failed expectation
    // above reports what was not found.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(FightTunablesTest, TheShippedFileFillsEveryValue) {
    const auto result = ParseFightTunables(Shipped(), FIGHT_FILE);
    // Must stop the test here, since the lines below dereference the result.
    ASSERT_TRUE(result.Tunables) << result.Error;
    EXPECT_FLOAT_EQ(result.Tunables->Weapons.OriginForce, 700);
    EXPECT_EQ(result.Tunables->Weapons.EnemyFireTimes, 3);
    EXPECT_EQ(result.Tunables->Director.KindBand, 85);
    EXPECT_EQ(result.Tunables->Rewards.CoinValue, 2);
}

TEST(FightTunablesTest, ARefusalNamesTheSectionAndTheField) {
    // Values are chosen just past a limit where there is one: 0 for a range from 1, 90 for one
    // that ends at 89. The pair cases raise a minimum above its maximum, a rule that spans two
    // fields. The duplicate key works because the section already holds a stun_time.
    const std::pair<std::string, const char*> cases[] = {
        {"[1]", "fight.json: must be an object"},
        {With("\"weapons\": {", "\"weapons\": {\"origin_forse\": 1, "),
         "fight.json: \"weapons\": \"origin_forse\" is no value of the fight"},
        {With("\"origin_force\": 700,", ""), "fight.json: \"weapons\": \"origin_force\" is missing"},
        {With("\"origin_force\": 700", "\"origin_force\": \"700\""),
         "fight.json: \"weapons\": \"origin_force\" must be a number from 1 to 5000"},
        {With("\"origin_force\": 700", "\"origin_force\": 0"),
         "fight.json: \"weapons\": \"origin_force\" must be a number from 1 to 5000"},
        {With("\"enemy_fire_times\": 3", "\"enemy_fire_times\": 2.5"),
         "fight.json: \"weapons\": \"enemy_fire_times\" must be an integer from 1 to 100"},
        {With("\"weapons\": {", "\"bosses\": {}, \"weapons\": {"),
         "fight.json: \"bosses\" is no part of the fight"},
        {R"({"weapons": 1})", "fight.json: \"weapons\": must be an object"},
        {With("\"coin_value\": 2", "\"coin_value\": -2"),
         "fight.json: \"rewards\": \"coin_value\" must be an integer from 1 to 1000"},
        {With("\"kind_band\": 85", "\"kind_band\": 8.5"),
         "fight.json: \"director\": \"kind_band\" must be an integer from 1 to 10000"},
        {With("\"wizard_min_cast\": 4.5", "\"wizard_min_cast\": 7"),
         "fight.json: \"enemies\": \"wizard_min_cast\" must not pass \"wizard_max_cast\""},
        {With("\"wizard_max_angle\": 30", "\"wizard_max_angle\": 90"),
         "fight.json: \"enemies\": \"wizard_max_angle\" must be an integer from 1 to 89"},
        {With("\"player_min_angle\": -55", "\"player_min_angle\": 5"),
         "fight.json: \"weapons\": \"player_min_angle\" must not pass \"player_max_angle\""},
        {With("\"weapons\": {", "\"weapons\": {\"stun_time\": 1, "),
         "fight.json: key \"stun_time\" appears twice in weapons"},
    };
    for (const auto& [text, says] : cases) {
        const auto result = ParseFightTunables(text, FIGHT_FILE);
        EXPECT_FALSE(result.Tunables) << says;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test and the message may go on after the expected words.
        EXPECT_EQ(result.Error.rfind(says, 0), 0u) << result.Error;
    }
}

} // namespace
} // namespace Valdrin::Data
