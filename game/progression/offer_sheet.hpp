#pragma once

#include "game/progression/reward_data.hpp"
#include "game/progression/video_allowance.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Valdrin::Data {

// One item of the shop: what it gives, for how much gold (0: no gold button) and whether a
// rewarded video buys it too.
struct ShopOffer {
    int Id = 0;
    std::string Name;
    // What the card says it gives; empty: the rewards, one a line.
    std::string Text;
    int Gold = 0;
    bool Video = false;
    std::vector<RewardData> Rewards;
};

struct ShopTab {
    std::string Name;
    std::vector<ShopOffer> Items;
};

// The login calendar: one entry a day, given in turn; after the last the cycle starts again.
struct DailyCalendarSheet {
    std::vector<std::vector<RewardData>> Days;
    // A day without a claim sends the next claim back to the first day.
    bool RestartAfterMissedDay = true;
};

// What the shop sells and what the login calendar gives, as a designer tunes them
// (assets/data/offers.json). Rewards are written {"type": "Gold" | "UnlockWeapon" |
// "CraftWeapon" | "UnlockHelmet" | "UnlockShield" | "Item", "id": N, "amount": N}; ids must name an
// item and amounts of gold, crafts and uses must be above 0. Items are numbered in file order.
struct OfferSheet {
    std::vector<ShopTab> Shop;
    DailyCalendarSheet Daily;
    VideoRules Videos;

    // The item numbered `id`, or none.
    const ShopOffer* Item(int id) const;
};

struct OfferLoadResult {
    std::optional<OfferSheet> Sheet;
    std::string Error;
};

// The file beside config.json.
inline constexpr const char* OFFERS_FILE = "offers.json";

// Checks the whole file before use; a refusal is one line naming the source, the place and the
// field, for example
//   offers.json: shop tab 1, item 2, reward 0: "amount" must be an integer above 0
// With `craftsNeeded` (the crafts each weapon's upgrades take, by weapon id), crafts of a weapon
// that takes none are refused: they would give nothing usable.
OfferLoadResult ParseOffers(std::string_view jsonText, const std::string& sourceName, int powerUps,
                            const std::vector<int>& craftsNeeded = {});
OfferLoadResult LoadOffers(const std::filesystem::path& file, int powerUps, const std::vector<int>& craftsNeeded = {});
// The crafts each weapon's upgrades take from level 0 to the top, by weapon id, from the tables.
std::vector<int> CraftsEachWeaponNeeds();
// Where the tables price a video beside gold, it is worth `rules.GoldPerVideo` there too: an
// unlock takes as many videos as its gold is worth (rounded up), a power-up's gold price is one
// video's. Empty when the filled tables keep to it, else the one line naming the row and field.
std::string VideoPriceComplaint(const VideoRules& rules);

// The sheet given to UseOffers (the program checks its data folder's file at start), else the
// shipped file, read once (tests, benchmarks).
const OfferSheet& Offers();
void UseOffers(const OfferSheet* sheet);

// "+150 gold", "3 Venom Spear crafts", "Unlocks Wooden Buckler", "2 Healing": for the screens.
// Reads the tables, so not before they are filled.
std::string DescribeReward(const RewardData& reward);
// One line per reward.
std::string DescribeRewards(const std::vector<RewardData>& rewards);

} // namespace Valdrin::Data
