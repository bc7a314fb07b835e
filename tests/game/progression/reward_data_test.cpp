/*
 * Gives each kind of reward record in a reopened world and checks that it changes what its table
 * row says and nothing else the snapshot holds. A row pairs a record with a function that edits a
 * snapshot read before the reward. After the reward the same values are read again and the two
 * snapshots are compared whole, so a side effect on a field the row leaves alone fails that row.
 * Callbacks fired meanwhile are noted as text and compared along with the numbers.
 */
#include "game/foundation/game_data.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/progression/power_up_data.hpp"
#include "game/progression/reward_data.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Valdrin::Data::PowerUpData;
using Valdrin::Data::RewardData;
using Valdrin::Manager::AchievementHandler;
using Valdrin::Manager::GameData;
using Valdrin::Manager::WeaponDataHandler;
using Valdrin::Utilities::AchievementType;
using Valdrin::Utilities::RewardType;

namespace {

// What a reward can change, read before and after it is given.
struct Snapshot {
    int Gold = 0;
    int CraftsOf3 = 0;
    int PowerUp1 = 0;
    bool Weapon4 = false;
    bool Helmet5 = false;
    bool Shield2 = false;
    int WeaponSteps = 0;
    int HelmetSteps = 0;
    int ShieldSteps = 0;
    int AnySteps = 0;
    // Read() leaves this empty, so a row that expects no callbacks need not mention it. The test
    // fills it from its own subscribers.
    std::vector<std::string> Events;

    bool operator==(const Snapshot&) const = default;
};

int Steps(AchievementType type) {
    return AchievementHandler::Instance().GetAchievementData(type)->CurrentProgress();
}

Snapshot Read() {
    auto& records = WeaponDataHandler::Instance();
    // Filled by position, so the order must follow the members of Snapshot; two int entries
    // swapped here would still compile.
    return {GameData::Instance().Gold(),
            records.GetWeaponData(3)->currentCraft,
            PowerUpData::Instance().GetPowerUpAt(1),
            records.GetWeaponData(4)->isUnlock,
            records.IsHelmetUnlockedAt(5),
            records.IsShieldUnlockedAt(2),
            Steps(AchievementType::UnlockWeapon),
            Steps(AchievementType::UnlockHelmet),
            Steps(AchievementType::UnlockShield),
            Steps(AchievementType::UnlockAny),
            {}};
}

struct Case {
    const char* Name;
    RewardData Record;
    bool Shield2Owned; // before the reward
    // Turns the before snapshot into the expected one by stating differences, so rows don't depend
    // on starting values.
    void (*Expect)(Snapshot&);
};

class RewardDataTest : public Valdrin::Testing::WorldTest {};

} // namespace

TEST_F(RewardDataTest, EachKindGivesWhatItNamesAndCountsItsSteps) {
    const Case cases[] = {
        {"gold", {RewardType::Gold, 7, 250}, false, [](Snapshot& s) { s.Gold += 250; }},
        {"crafts for weapon 3",
         {RewardType::CraftWeapon, 3, 5},
         false,
         [](Snapshot& s) {
             s.CraftsOf3 += 5;
             s.Events = {"craft 3"};
         }},
        {"two uses of power-up 1",
         {RewardType::Item, 1, 2},
         false,
         [](Snapshot& s) {
             s.PowerUp1 += 2;
             s.Events = {"power-up 1 +2"};
         }},
        {"weapon 4",
         {RewardType::UnlockWeapon, 4, 0},
         false,
         [](Snapshot& s) {
             s.Weapon4 = true;
             s.WeaponSteps += 1;
             s.AnySteps += 1;
         }},
        {"helmet 5",
         {RewardType::UnlockHelmet, 5, 0},
         false,
         [](Snapshot& s) {
             s.Helmet5 = true;
             s.HelmetSteps += 1;
             s.AnySteps += 1;
         }},
        {"shield 2 already owned",
         {RewardType::UnlockShield, 2, 0},
         true,
         [](Snapshot& s) {
             // Shield2 is already true in the baseline, so only the counts move: an owned shield
             // still counts one step.
             s.ShieldSteps += 1;
             s.AnySteps += 1;
         }},
        {"type 6", {static_cast<RewardType>(6), 3, 5}, false, [](Snapshot&) {}},
    };
    for (const Case& c : cases) {
        CloseWorld();
        OpenWorld();
        if (c.Shield2Owned) WeaponDataHandler::Instance().UnlockShieldAt(2);
        Snapshot expected = Read();
        c.Expect(expected);

        std::vector<std::string> events;
        // Only its address matters, as the key by which both subscriptions are removed.
        int owner = 0;
        // Subscribed after the shield is unlocked and the baseline read, so only what Reward()
        // fires is noted.
        WeaponDataHandler::OnUpdateCraftSuccess.Subscribe(
            &owner, [&](int id) { events.push_back("craft " + std::to_string(id)); });
        PowerUpData::OnPowerUpChange.Subscribe(&owner, [&](int id, int delta) {
            events.push_back("power-up " + std::to_string(id) + " +" + std::to_string(delta));
        });
        c.Record.Reward();
        // The callbacks hold a reference to events, which dies with this pass of the loop, while
        // the static event lists outlive it.
        WeaponDataHandler::OnUpdateCraftSuccess.Unsubscribe(&owner);
        PowerUpData::OnPowerUpChange.Unsubscribe(&owner);

        Snapshot got = Read();
        got.Events = events;
        EXPECT_EQ(got, expected) << c.Name;
        EXPECT_EQ(c.Record.Amount(), c.Record._amount) << c.Name;
    }
}
