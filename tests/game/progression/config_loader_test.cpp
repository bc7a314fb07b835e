/*
 * Pins down which configuration texts the loader accepts and the exact line it gives for each
 * refusal. A table of cases damages the shipped configuration in memory, turns it back into text
 * and passes it to ConfigLoader::Parse; plain tests cover broken JSON, tolerated input and loading
 * from disk. Parse takes a label and LoadFile uses the path, and either one starts the error line.
 * A result holds a usable Set only when Ok() is true, so tests that read the Set assert that
 * first.
 */
#include "game/progression/config_loader.hpp"

#include "tests/support/config_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace {

using Valdrin::Data::ConfigLoader;
using Valdrin::Data::LoadResult;
using Json = nlohmann::json;

// One way to damage the configuration, with the complaint it must cause.
struct BrokenCase {
    // Serves as the test's name as well as its printed form, so it must be unique within the suite
    // and made of letters, digits or underscores, as GoogleTest requires.
    const char* Name;
    // Edits the parsed asset in place. Each test parses its own copy, so a change made here can't
    // leak into another case.
    std::function<void(Json&)> Break;
    // The whole error line, compared for equality and not as a fragment. Rewording a message in
    // the loader means changing it here too.
    std::string Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.Name;
}

class ConfigLoaderBrokenTest : public testing::TestWithParam<BrokenCase> {};

// Each case damages the shipped asset in one place and expects exactly one refusal line.
TEST_P(ConfigLoaderBrokenTest, RefusesWithOneLineNamingThePlace) {
    // Damaging the shipped asset, and not a small handmade one, means that all the other tables
    // are valid and the refusal can come only from the edit.
    Json asset = Json::parse(Valdrin::Testing::ShippedConfigText());
    GetParam().Break(asset);

    // The edited object goes back to text first, so that the case passes through the same parsing
    // as a real file, including the checks on number size.
    const LoadResult result = ConfigLoader::Parse(asset.dump(2), "config.json");

    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Error, GetParam().Expected);
    // Equality alone would accept a line break if the expected text held one too; this keeps the
    // one-line rule for new cases.
    EXPECT_EQ(result.Error.find('\n'), std::string::npos);
}

// Rows are picked by array position while messages also give the id, so the cases rely on shipped
// rows standing where their id says. When the id is what's missing or too large, or the row is no
// object, the message stops at the row number. Limits are tested from both sides: 2147483648 is
// one too many for 32 bits, while -2147483648 still fits and so gets as far as the "0 or more"
// rule. Likewise 1e39 is a valid double but above the largest float, about 3.4e38. In PowerUpGap
// two rows hold ids 0 and 2, so the required range is 0 to 1 and id 1 is missing.
INSTANTIATE_TEST_SUITE_P(
    ConfigLoader, ConfigLoaderBrokenTest,
    testing::Values(
        BrokenCase{"DuplicateId", [](Json& a) { a["EnemyConfigs"][6]["id"] = 5; },
                   "config.json: table EnemyConfigs, row 6 (id 5): field \"id\" repeats the id of row 5"},
        BrokenCase{"MissingAchievementRow", [](Json& a) { a["Achievements"].erase(7); },
                   "config.json: table Achievements: no row with id 7 (ids 0 to 9 are required)"},
        // A chain whose goal never grows and that never ends could be claimed for ever.
        BrokenCase{"EndlessFlatAchievement",
                   [](Json& a) {
                       // Both fields have to be 0 for this refusal. A step of 0 is fine if the
                       // chain ends, and a maximum of 0, meaning no end, is fine if the goal
                       // grows.
                       a["Achievements"][9]["amountOfNextAchievement"] = 0;
                       a["Achievements"][9]["maxOfNumberMission"] = 0;
                   },
                   "config.json: table Achievements, row 9 (id 9): needs \"amountOfNextAchievement\" or "
                   "\"maxOfNumberMission\" above 0"},
        BrokenCase{"MissingWeaponLevel", [](Json& a) { a["HealingWeapons"].erase(5); },
                   "config.json: table HealingWeapons: no row with id 5 (ids 0 to 5 are required)"},
        BrokenCase{"MissingShield", [](Json& a) { a["ShieldInfos"][7]["id"] = 8; },
                   "config.json: table ShieldInfos: no row with id 7 (ids 0 to 7 are required)"},
        BrokenCase{"MissingBladeRow", [](Json& a) { a["EnemyWeaponConfigs"].erase(8); },
                   "config.json: table EnemyWeaponConfigs: no row with id 8 (the game's templates use it)"},
        BrokenCase{"MissingBossRow", [](Json& a) { a["EnemyConfigs"].erase(6); },
                   "config.json: table EnemyConfigs: no row with id 6 (the game's templates use it)"},
        BrokenCase{"PowerUpGap", [](Json& a) { a["PowerUps"][1]["id"] = 2; },
                   "config.json: table PowerUps: no row with id 1 (ids must run from 0 to 1 without gaps)"},
        BrokenCase{"NoPowerUps", [](Json& a) { a["PowerUps"] = Json::array(); },
                   "config.json: table PowerUps: needs at least one row"},
        BrokenCase{"MissingField", [](Json& a) { a["EnemyConfigs"][4].erase("maxHp"); },
                   "config.json: table EnemyConfigs, row 4 (id 4): field \"maxHp\" is missing"},
        BrokenCase{"MissingIdField", [](Json& a) { a["ShieldInfos"][2].erase("id"); },
                   "config.json: table ShieldInfos, row 2: field \"id\" is missing"},
        BrokenCase{"StringForInt", [](Json& a) { a["EnemyConfigs"][5]["maxHp"] = "200"; },
                   "config.json: table EnemyConfigs, row 5 (id 5): field \"maxHp\" must be an integer"},
        BrokenCase{
            "FractionForInt", [](Json& a) { a["DefaultWeapons"][2]["baseDamage"] = 18.5; },
            "config.json: table DefaultWeapons, row 2 (id 2): field \"baseDamage\" must be an integer"},
        BrokenCase{"BoolForInt", [](Json& a) { a["SplitWeapons"][0]["numberSplit"] = true; },
                   "config.json: table SplitWeapons, row 0 (id 0): field \"numberSplit\" must be an integer"},
        BrokenCase{
            "IntForBool", [](Json& a) { a["PlayerWeaponInfos"][0]["isUnlock"] = 1; },
            "config.json: table PlayerWeaponInfos, row 0 (id 0): field \"isUnlock\" must be true or false"},
        BrokenCase{"StringForFloat", [](Json& a) { a["PowerUps"][0]["timeCoolDown"] = "12"; },
                   "config.json: table PowerUps, row 0 (id 0): field \"timeCoolDown\" must be a number"},
        BrokenCase{"FloatOutOfRange", [](Json& a) { a["BecomeBiggerWeapons"][1]["scale"] = 1e39; },
                   "config.json: table BecomeBiggerWeapons, row 1 (id 1): field \"scale\" must be a number "
                   "within float range"},
        BrokenCase{"NumberForString", [](Json& a) { a["HelmetInfos"][3]["name"] = 3; },
                   "config.json: table HelmetInfos, row 3 (id 3): field \"name\" must be a string"},
        BrokenCase{"IntAbove32Bits", [](Json& a) { a["ShieldInfos"][1]["goldToUnlock"] = 2147483648LL; },
                   "config.json: table ShieldInfos, row 1 (id 1): field \"goldToUnlock\" must be an integer "
                   "that fits 32 bits"},
        BrokenCase{"IntBelow32Bits", [](Json& a) { a["ShieldInfos"][1]["goldToUnlock"] = -2147483649LL; },
                   "config.json: table ShieldInfos, row 1 (id 1): field \"goldToUnlock\" must be an integer "
                   "that fits 32 bits"},
        BrokenCase{
            "IdAbove32Bits", [](Json& a) { a["ChestConfigs"][0]["id"] = 4294967296ULL; },
            "config.json: table ChestConfigs, row 0: field \"id\" must be an integer that fits 32 bits"},
        BrokenCase{"MissingTable", [](Json& a) { a.erase("HelmetInfos"); },
                   "config.json: table HelmetInfos is missing"},
        BrokenCase{"TableNotArray", [](Json& a) { a["ChestConfigs"] = Json::object(); },
                   "config.json: table ChestConfigs must be an array of rows"},
        BrokenCase{"RowNotObject", [](Json& a) { a["DefaultWeapons"][3] = 3; },
                   "config.json: table DefaultWeapons, row 3: must be an object"},
        BrokenCase{"NegativeHealth", [](Json& a) { a["EnemyConfigs"][2]["maxHp"] = -40; },
                   "config.json: table EnemyConfigs, row 2 (id 2): field \"maxHp\" must be 1 or more"},
        BrokenCase{
            "ChanceAbove100", [](Json& a) { a["EnemyConfigs"][0]["chanceToHelmet"] = 101; },
            "config.json: table EnemyConfigs, row 0 (id 0): field \"chanceToHelmet\" must be from 0 to 100"},
        BrokenCase{
            "NegativeChance", [](Json& a) { a["PoisonWeapons"][1]["chanceToCreateIntrinsic"] = -1; },
            "config.json: table PoisonWeapons, row 1 (id 1): field \"chanceToCreateIntrinsic\" must be from "
            "0 to 100"},
        BrokenCase{"NoHitsLeft", [](Json& a) { a["HelmetInfos"][0]["hitCount"] = 0; },
                   "config.json: table HelmetInfos, row 0 (id 0): field \"hitCount\" must be 1 or more"},
        BrokenCase{"NegativeFirstFree", [](Json& a) { a["PowerUps"][0]["firstFree"] = -3; },
                   "config.json: table PowerUps, row 0 (id 0): field \"firstFree\" must be 0 or more"},
        BrokenCase{
            "NegativePrice", [](Json& a) { a["PlayerWeaponInfos"][4]["goldToUnlock"] = -2147483648LL; },
            "config.json: table PlayerWeaponInfos, row 4 (id 4): field \"goldToUnlock\" must be 0 or more"},
        // What the equipment rules take as prices and counts.
        BrokenCase{"NegativeUpgradePrice", [](Json& a) { a["PoisonWeapons"][2]["goldUpgrade"] = -1; },
                   "config.json: table PoisonWeapons, row 2 (id 2): field \"goldUpgrade\" must be 0 or more"},
        BrokenCase{"NegativeCrafts", [](Json& a) { a["DefaultWeapons"][4]["craft"] = -3; },
                   "config.json: table DefaultWeapons, row 4 (id 4): field \"craft\" must be 0 or more"},
        BrokenCase{"NegativeKills", [](Json& a) { a["HelmetInfos"][5]["numberEnemyKilledToOpen"] = -1; },
                   "config.json: table HelmetInfos, row 5 (id 5): field \"numberEnemyKilledToOpen\" must be 0 or "
                   "more"},
        BrokenCase{"NegativeShieldVideos", [](Json& a) { a["ShieldInfos"][6]["numberOfAdsToUnlock"] = -2; },
                   "config.json: table ShieldInfos, row 6 (id 6): field \"numberOfAdsToUnlock\" must be 0 or more"},
        BrokenCase{"NegativeDamage", [](Json& a) { a["EnemyWeaponConfigs"][0]["damage"] = -2147483648LL; },
                   "config.json: table EnemyWeaponConfigs, row 0 (id 0): field \"damage\" must be 0 or more"},
        BrokenCase{"ZeroScale", [](Json& a) { a["BecomeBiggerWeapons"][0]["scale"] = 0; },
                   "config.json: table BecomeBiggerWeapons, row 0 (id 0): field \"scale\" must be above 0"},
        // Beyond what a fight or a purchase could ever ask: sums of them would overflow.
        BrokenCase{"HugeDamage", [](Json& a) { a["DefaultWeapons"][0]["baseDamage"] = 2147483647LL; },
                   "config.json: table DefaultWeapons, row 0 (id 0): field \"baseDamage\" must be at most 1000000"},
        BrokenCase{"HugeHealth", [](Json& a) { a["EnemyConfigs"][1]["maxHp"] = 5000000; },
                   "config.json: table EnemyConfigs, row 1 (id 1): field \"maxHp\" must be at most 1000000"},
        BrokenCase{"HugeReward", [](Json& a) { a["Achievements"][0]["goldReward"] = 2000000000; },
                   "config.json: table Achievements, row 0 (id 0): field \"goldReward\" must be at most 999999999"},
        BrokenCase{"MinAboveMax",
                   [](Json& a) {
                       // Both ends are set, so the case doesn't depend on the shipped values. Each
                       // number is harmless alone; only the pair 3 and 2 breaks the rule.
                       a["ChestConfigs"][2]["min"] = 3;
                       a["ChestConfigs"][2]["max"] = 2;
                   },
                   "config.json: table ChestConfigs, row 2 (id 2): field \"min\" must not be above \"max\""},
        BrokenCase{"WeaponThatIsNot", [](Json& a) { a["ChestConfigs"][1]["weaponID"] = 12; },
                   "config.json: table ChestConfigs, row 1 (id 1): field \"weaponID\" must be from 0 to 11"},
        // Tables are checked in stored order, so the earlier table's fault is the one reported.
        BrokenCase{"FirstFaultWins",
                   [](Json& a) {
                       // Json keeps its keys sorted, so the dumped text has HealingWeapons before
                       // PowerUps, and this fault also comes first in the text. The refusal still
                       // names PowerUps, which shows that the loader follows its own order of
                       // tables and not the order in the input.
                       a["HealingWeapons"][0].erase("percent");
                       a["PowerUps"][1]["goldToBuy"] = "cheap";
                   },
                   "config.json: table PowerUps, row 1 (id 1): field \"goldToBuy\" must be an integer"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.Name); });

// These texts fail before any row is checked. That is why the inputs can be tiny: two of them have
// empty or incomplete tables, yet the complaint is about the repeated key and not about missing
// rows.
TEST(ConfigLoaderTest, RefusesTextThatIsNotJson) {
    struct Case {
        const char* Text;
        const char* Expected;
    };
    const Case cases[] = {
        {"", "config.json: not valid JSON (syntax error at line 1, column 1)"},
        {"tables", "config.json: not valid JSON (syntax error at line 1, column 2)"},
        {"{\n  \"Achievements\": [\n    {\"id\": 0,,}\n",
         "config.json: not valid JSON (syntax error at line 3, column 14)"},
        {"[]", "config.json: the top level must be an object holding the tables"},
        {"{\"Achievements\": [{\"id\": 1e400}]}",
         "config.json: not valid JSON (number too large at line 1, column 30)"},
        {"{\"Achievements\": [], \"PowerUps\": [], \"Achievements\": []}",
         "config.json: key \"Achievements\" appears twice in the top level"},
        {"{\"PowerUps\": [{\"id\": 0}, {\"id\": 1, \"goldToBuy\": 5, \"goldToBuy\": 9}]}",
         "config.json: key \"goldToBuy\" appears twice in PowerUps[1]"},
        // The complaint stays one line when keys hold escaped control characters.
        {"{\"Power\\nUps\": [{\"a\\tb\": 1, \"a\\tb\": 2}]}",
         "config.json: key \"a\\tb\" appears twice in Power\\nUps[0]"},
        {"{\"x\\u0001\": 1, \"x\\u0001\": 2}",
         "config.json: key \"x\\u0001\" appears twice in the top level"},
    };
    // The input is added to the failure message because these cases have no names and share one
    // test.
    for (const Case& c : cases) {
        const LoadResult result = ConfigLoader::Parse(c.Text, "config.json");
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.Error, c.Expected) << "input: " << c.Text;
    }
}

TEST(ConfigLoaderTest, IgnoresUnknownFieldsAndTakesWholeNumbersForFloats) {
    Json asset = Json::parse(Valdrin::Testing::ShippedConfigText());
    // A whole number is stored as a JSON integer, yet the field is a float. It must be taken as
    // 12.0, while the opposite, a fraction for an integer, is refused above.
    asset["PowerUps"][0]["timeCoolDown"] = 12;
    // An extra key inside a row is skipped, so notes can stay in the asset.
    asset["PowerUps"][0]["designerNote"] = "tune after playtest";
    // The highest price tried here, equal to the cap that the HugeReward case shows for gold
    // rewards; it must pass unchanged.
    asset["ShieldInfos"][0]["goldToUnlock"] = 999999999LL;
    // The lowest 32-bit value. Chest ids may be negative and needn't follow on from each other,
    // unlike the ids of tables such as Achievements or PowerUps.
    asset["ChestConfigs"][1]["id"] = -2147483648LL;
    // An unknown key at the top level is skipped too, even though its value is no array; the array
    // rule holds for known tables only.
    asset["Credits"] = "not a table";

    const LoadResult result = ConfigLoader::Parse(asset.dump(), "config.json");

    // Stops here on a refusal, because the lines below read through result.Set.
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_EQ(result.Set->PowerUps[0].timeCoolDown, 12.0f);
    EXPECT_EQ(result.Set->ShieldInfos[0].goldToUnlock, 999999999);
    // Written as a subtraction because 2147483648 doesn't fit an int: the minus sign is applied
    // after the literal gets its type, so the direct form would be a wider integer.
    EXPECT_EQ(result.Set->ChestConfigs[1].id, -2147483647 - 1);
}

TEST(ConfigLoaderTest, LoadFileNamesTheFileItCannotOpen) {
    const auto missing = std::filesystem::path(VALDRIN_FIXTURES_DIR) / "no_such_config.json";
    const LoadResult result = ConfigLoader::LoadFile(missing);
    EXPECT_FALSE(result.Ok());
    // The message carries the path exactly as it was passed in, folder included, so a wrong
    // directory can be seen from the error alone.
    EXPECT_EQ(result.Error, missing.string() + ": cannot be read");
}

// A folder gets its own message because on Linux opening one for reading can succeed and fail only
// at the first read, which would otherwise look like an empty or broken file.
TEST(ConfigLoaderTest, LoadFileRefusesAFolder) {
    const auto folder = std::filesystem::path(VALDRIN_FIXTURES_DIR);
    const LoadResult result = ConfigLoader::LoadFile(folder);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Error, folder.string() + ": is a folder, not a file");
}

TEST(ConfigLoaderTest, ErrorLinesOfAFileStartWithItsPath) {
    // A fixture on disk, so the complaint about its content travels through LoadFile and not
    // through Parse with a label chosen by the test.
    const auto path = std::filesystem::path(VALDRIN_FIXTURES_DIR) / "config_no_achievements.json";
    const LoadResult result = ConfigLoader::LoadFile(path);
    EXPECT_FALSE(result.Ok());
    // Id 0 is named because the lowest missing id is reported. Compare MissingAchievementRow,
    // where only row 7 is gone and the message says 7.
    EXPECT_EQ(result.Error,
              path.string() + ": table Achievements: no row with id 0 (ids 0 to 9 are required)");
}

} // namespace
