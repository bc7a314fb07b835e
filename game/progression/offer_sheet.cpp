/*
 * Turns the text of the offers file into a checked OfferSheet and hands the sheet in use to the
 * rest of the game. ParseOffers runs the strict JSON check, then Read walks the document from top
 * to bottom. The first broken rule throws a Refusal, which ParseOffers turns into the result's
 * error line. Offers returns the sheet set through UseOffers, or else loads the shipped file on
 * first need. That load reads the config tables, so they must be filled before it, as they must
 * for VideoPriceComplaint and the reward descriptions.
 */
#include "game/progression/offer_sheet.hpp"

#include "engine/core/strict_json.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/weapon_common_data.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace Valdrin::Data {

using nlohmann::json;
namespace GameConst = Utilities::GameConst;
using Utilities::RewardType;

namespace {

// Not owned: whoever calls UseOffers keeps the sheet alive while it is set. Null means the shipped
// file is used.
const OfferSheet* g_sheet = nullptr;

// ReadReward casts a name's position here to RewardType, so the order must follow the values of
// that enumeration.
constexpr std::array<const char*, 6> TYPE_NAMES{"Gold",         "UnlockWeapon", "CraftWeapon",
                                                "UnlockHelmet", "UnlockShield", "Item"};

// Thrown with the place and the complaint; caught once, at the top.
struct Refusal {
    // The finished line, place included; ParseOffers returns it unchanged as the result's Error.
    std::string Line;
};

// It never returns, so the readers below can use a value right after its check without a failure
// path of their own.
[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
    throw Refusal{where + ": " + what};
}

// The reference points into the parsed document, so it holds only while the root in ParseOffers
// lives.
const json& Field(const json& object, const char* name, const std::string& where) {
    if (!object.is_object()) Refuse(where, "must be an object");
    const auto it = object.find(name);
    if (it == object.end()) Refuse(where, std::string("\"") + name + "\" is missing");
    return *it;
}

// Both bounds are allowed values. The type is tested first, so 1.5 or "5" is refused before any
// conversion, and the range is compared as long long, so 3000000000 is refused instead of being
// narrowed to an int that might fit.
int Int(const json& object, const char* name, const std::string& where, int low, int high) {
    const json& v = Field(object, name, where);
    if (!v.is_number_integer() || v.get<long long>() < low || v.get<long long>() > high)
        Refuse(where, std::string("\"") + name + "\" must be an integer from " + std::to_string(low) +
                          " to " + std::to_string(high));
    return v.get<int>();
}

// An empty list is refused like a missing one, so a sheet that loads has at least one tab, one
// item in each tab, one calendar day and one reward wherever rewards are listed.
const json& Array(const json& object, const char* name, const std::string& where) {
    const json& v = Field(object, name, where);
    if (!v.is_array() || v.empty())
        Refuse(where, std::string("\"") + name + "\" must be a list that is not empty");
    return v;
}

std::string Text(const json& object, const char* name, const std::string& where) {
    const json& v = Field(object, name, where);
    if (!v.is_string() || v.get<std::string>().empty())
        Refuse(where, std::string("\"") + name + "\" must be a text that is not empty");
    return v.get<std::string>();
}

// Ids an unlock, craft or power-up may name.
int IdCount(RewardType type, int powerUps) {
    // Valid ids run from 0 to one below the returned count. The power-up count is passed in, while
    // the other counts are fixed game limits.
    switch (type) {
    case RewardType::Gold:
        return 1;
    case RewardType::UnlockWeapon:
    case RewardType::CraftWeapon:
        return GameConst::NUMBER_PLAYER_WEAPON;
    case RewardType::UnlockHelmet:
        return GameConst::NUMBER_HELMET;
    case RewardType::UnlockShield:
        return GameConst::NUMBER_SHIELD;
    case RewardType::Item:
        return powerUps;
    }
    // Reached only by a value outside the enumeration; ReadReward refuses a count of 0.
    return 0;
}

// What the check of a file knows of the tables.
struct Known {
    int PowerUps = 0;
    // Indexed by weapon id, where 0 marks a weapon that takes no crafts. An empty list turns that
    // check off. It is a reference, so the caller's vector must outlive the read.
    const std::vector<int>& CraftsNeeded;
};

// Reads the type first, because it decides which other fields are required: gold needs only an
// amount, an unlock only an id, crafts and power-ups both. Fields that the type doesn't need are
// neither read nor refused.
RewardData ReadReward(const json& r, const std::string& where, const Known& known) {
    const int powerUps = known.PowerUps;
    const json& name = Field(r, "type", where);
    // Stays -1 when the name is unknown or not a string, so both cases get the same refusal.
    int type = -1;
    for (size_t i = 0; i < TYPE_NAMES.size(); ++i)
        if (name.is_string() && name.get<std::string>() == TYPE_NAMES[i]) type = static_cast<int>(i);
    if (type < 0)
        Refuse(where,
               "\"type\" must be one of Gold, UnlockWeapon, CraftWeapon, UnlockHelmet, UnlockShield, Item");
    RewardData reward;
    reward.type = static_cast<RewardType>(type);
    const bool unlock = reward.type == RewardType::UnlockWeapon || reward.type == RewardType::UnlockHelmet ||
                        reward.type == RewardType::UnlockShield;
    if (reward.type != RewardType::Gold) {
        // Tested before the id is read, as with no power-ups the range in the message would be 0
        // to -1.
        const int count = IdCount(reward.type, powerUps);
        if (count < 1) Refuse(where, "no power-up exists for it to name");
        reward._id = Int(r, "id", where, 0, count - 1);
    }
    if (!unlock) reward._amount = Int(r, "amount", where, 1, 1000000);
    // The id was checked to be 0 or more, so the cast can't wrap. A weapon beyond the end of the
    // list is let through, which is also how the empty default list skips the check.
    const auto weapon = static_cast<size_t>(reward._id);
    if (reward.type == RewardType::CraftWeapon && weapon < known.CraftsNeeded.size() &&
        known.CraftsNeeded[weapon] == 0)
        Refuse(where, "\"id\" names weapon " + std::to_string(reward._id) +
                          ", whose upgrades take no crafts: its crafts would give nothing usable");
    return reward;
}

// Rewards are counted from 0 in the messages, so "reward 1" is the second in the list.
std::vector<RewardData> ReadRewards(const json& owner, const std::string& where, const Known& known) {
    std::vector<RewardData> list;
    const json& rewards = Array(owner, "rewards", where);
    for (size_t i = 0; i < rewards.size(); ++i)
        list.push_back(ReadReward(rewards[i], where + ", reward " + std::to_string(i), known));
    return list;
}

// A missing "videos" is reported against the file itself, a bad field inside it against "videos".
VideoRules ReadVideos(const json& root, const std::string& source) {
    const std::string where = source + ": videos";
    const json& videos = Field(root, "videos", source);
    VideoRules rules;
    rules.GoldPerVideo = Int(videos, "gold_per_video", where, 1, 1000000);
    rules.ShopCoolDownSeconds = Int(videos, "shop_cool_down_seconds", where, 0, 86400);
    const json& limits = Field(videos, "daily_limit", where);
    // Each placement must have its own limit, and the limit is stored at the placement's index, so
    // DailyLimit and VIDEO_PLACEMENTS share one order. The temporary string lives until Int
    // returns, which keeps its c_str valid.
    for (size_t i = 0; i < VIDEO_PLACEMENTS.size(); ++i)
        rules.DailyLimit[i] = Int(limits, std::string(VIDEO_PLACEMENTS[i]).c_str(), where + ", daily_limit", 0, 1000);
    return rules;
}

// A video stands for the same gold everywhere: an item for gold or a video costs that much gold,
// and the gold a video alone buys is no more than that.
void CheckVideoWorth(const ShopOffer& item, int goldPerVideo, const std::string& where) {
    // With 100 gold per video, an item sold for 100 gold or a video passes and one at 150 or a
    // video is refused. A video-only item giving 60 and 50 gold is refused too, as 110 is above
    // 100. Items without a video are free of both rules.
    if (!item.Video) return;
    if (item.Gold > 0 && item.Gold != goldPerVideo)
        Refuse(where, "\"gold\" must be " + std::to_string(goldPerVideo) +
                          " (videos \"gold_per_video\"): its other price is one video");
    // Adds up all gold rewards of the item, so splitting the gold over several entries doesn't get
    // past the limit.
    int gold = 0;
    for (const RewardData& r : item.Rewards)
        if (r.type == RewardType::Gold) gold += r._amount;
    if (item.Gold == 0 && gold > goldPerVideo)
        Refuse(where, "gives " + std::to_string(gold) + " gold for one video, more than videos \"gold_per_video\" (" +
                          std::to_string(goldPerVideo) + ")");
}

// Builds the sheet in file order and stops at the first refusal, so a half-read sheet never leaves
// this function.
OfferSheet Read(const json& root, const std::string& source, const Known& powerUps) {
    OfferSheet sheet;
    // Read before the shop, because the items are checked against GoldPerVideo.
    sheet.Videos = ReadVideos(root, source);
    const json& shop = Field(root, "shop", source);
    const json& tabs = Array(shop, "tabs", source + ": shop");
    // Runs on across the tabs: after a first tab with three items, the second tab starts at id 3.
    // Adding or moving an item therefore renumbers the ones after it. The messages count items
    // within their tab instead.
    int next = 0;
    for (size_t t = 0; t < tabs.size(); ++t) {
        const std::string tabWhere = source + ": shop tab " + std::to_string(t);
        ShopTab tab{Text(tabs[t], "name", tabWhere), {}};
        const json& items = Array(tabs[t], "items", tabWhere);
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string where = tabWhere + ", item " + std::to_string(i);
            ShopOffer item;
            item.Id = next++;
            item.Name = Text(items[i], "name", where);
            // The only optional field of an item. Left out, it stays empty; written as an empty
            // text, it is refused.
            if (items[i].contains("text")) item.Text = Text(items[i], "text", where);
            item.Gold = Int(items[i], "gold", where, 0, 1000000);
            const json& video = Field(items[i], "video", where);
            if (!video.is_boolean()) Refuse(where, "\"video\" must be true or false");
            item.Video = video.get<bool>();
            // Without either price there would be no way to buy the item.
            if (item.Gold == 0 && !item.Video) Refuse(where, "must cost gold or offer a video");
            item.Rewards = ReadRewards(items[i], where, powerUps);
            CheckVideoWorth(item, sheet.Videos.GoldPerVideo, where);
            tab.Items.push_back(std::move(item));
        }
        sheet.Shop.push_back(std::move(tab));
    }
    const json& daily = Field(root, "daily", source);
    const json& days = Array(daily, "days", source + ": daily");
    // Days are counted from 1 in the messages, unlike tabs, items and rewards, which start at 0.
    for (size_t d = 0; d < days.size(); ++d)
        sheet.Daily.Days.push_back(
            ReadRewards(days[d], source + ": daily day " + std::to_string(d + 1), powerUps));
    const json& restart = Field(daily, "restart_after_missed_day", source + ": daily");
    if (!restart.is_boolean())
        Refuse(source + ": daily", "\"restart_after_missed_day\" must be true or false");
    sheet.Daily.RestartAfterMissedDay = restart.get<bool>();
    return sheet;
}

} // namespace

// The pointer leads into this sheet's own lists, so it ends with the sheet or with a change to
// those lists. An unknown id gives null.
const ShopOffer* OfferSheet::Item(int id) const {
    for (const ShopTab& tab : Shop)
        for (const ShopOffer& item : tab.Items)
            if (item.Id == id) return &item;
    return nullptr;
}

// The result holds either a sheet or an error line, never both.
OfferLoadResult ParseOffers(std::string_view jsonText, const std::string& sourceName, int powerUps,
                            const std::vector<int>& craftsNeeded) {
    if (std::string complaint = Engine::StrictJsonComplaint(jsonText); !complaint.empty())
        return {std::nullopt, sourceName + ": " + complaint};
    // With exceptions turned off, a failed parse gives a discarded value. That is not an object,
    // so Field would refuse it.
    const json root = json::parse(jsonText, nullptr, false);
    try {
        return {Read(root, sourceName, Known{powerUps, craftsNeeded}), {}};
    } catch (const Refusal& refusal) {
        return {std::nullopt, refusal.Line};
    }
}

// A read error is passed on as it comes; only errors from the parse get the file's path put in
// front here.
OfferLoadResult LoadOffers(const std::filesystem::path& file, int powerUps, const std::vector<int>& craftsNeeded) {
    std::string text;
    if (std::string error = Engine::ReadDataFile(file, text); !error.empty()) return {std::nullopt, error};
    return ParseOffers(text, file.string(), powerUps, craftsNeeded);
}

const OfferSheet& Offers() {
    if (g_sheet) return *g_sheet;
    // A function-local static is filled once, on the first call that finds no sheet set. Later
    // calls reuse it, even after UseOffers has set a sheet and cleared it again.
    static const std::optional<OfferSheet> shipped = [] {
        auto result = LoadOffers(std::filesystem::path(VALDRIN_DATA_DIR) / OFFERS_FILE,
                                 static_cast<int>(PowerUpSheet::GetDictionary().size()), CraftsEachWeaponNeeds());
        // The shipped file is checked by a test; this only stops a broken checkout early.
        if (result.Sheet && result.Error.empty()) result.Error = VideoPriceComplaint(result.Sheet->Videos);
        // Both are tested, as a price complaint sets Error while the sheet is still present.
        if (!result.Sheet || !result.Error.empty()) {
            std::fprintf(stderr, "valdrin: %s\n", result.Error.c_str());
            std::abort();
        }
        return result.Sheet;
    }();
    return *shipped;
}

// Pushed in id order from 0, so a weapon's id is its position, as the craft check in ReadReward
// expects.
std::vector<int> CraftsEachWeaponNeeds() {
    std::vector<int> needs;
    for (int id = 0; id < GameConst::NUMBER_PLAYER_WEAPON; ++id)
        needs.push_back(CraftsToTop(id));
    return needs;
}

namespace {

std::string PriceRule(int goldPerVideo) {
    return " (offers.json videos \"gold_per_video\" is " + std::to_string(goldPerVideo) + ")";
}

// An unlock's videos against its gold; empty when they agree.
std::string UnlockComplaint(const char* table, int row, int gold, int videos, int goldPerVideo) {
    // Division rounded up: at 100 gold per video, 250 gold gives 349 / 100 = 3 videos, 200 gives 2
    // and 0 gives 0. The price must be at least 1, which ReadVideos ensures for a loaded sheet.
    const int owed = (gold + goldPerVideo - 1) / goldPerVideo;
    if (videos == owed) return {};
    return std::string("config.json: ") + table + "[" + std::to_string(row) +
           "]: \"numberOfAdsToUnlock\" must be " + std::to_string(owed) + ", its " + std::to_string(gold) +
           " gold in videos" + PriceRule(goldPerVideo);
}

} // namespace

// Goes through weapons, then shields, then power-ups, and returns at the first row that disagrees,
// so one run reports one problem.
std::string VideoPriceComplaint(const VideoRules& rules) {
    const int each = rules.GoldPerVideo;
    for (const auto& [id, row] : PlayerWeaponInfoSheet::GetDictionary())
        if (auto line =
                UnlockComplaint("PlayerWeaponInfos", id, row.goldToUnlock, row.numberOfAdsToUnlock, each);
            !line.empty())
            return line;
    for (const auto& [id, row] : ShieldInfoSheet::GetDictionary())
        if (auto line = UnlockComplaint("ShieldInfos", id, row.goldToUnlock, row.numberOfAdsToUnlock, each);
            !line.empty())
            return line;
    // A power-up is offered for exactly one video, so its price must equal the video's gold, with
    // no rounding.
    for (const auto& [id, row] : PowerUpSheet::GetDictionary())
        if (row.goldToBuy != each)
            return "config.json: PowerUps[" + std::to_string(id) + "]: \"goldToBuy\" must be " +
                   std::to_string(each) + ", the gold of the video it is offered for" + PriceRule(each);
    return {};
}

// Stores only the pointer; null goes back to the shipped file. References taken from Offers
// earlier still point to the former sheet.
void UseOffers(const OfferSheet* sheet) {
    g_sheet = sheet;
}

std::string DescribeReward(const RewardData& reward) {
    const std::string amount = std::to_string(reward._amount);
    switch (reward.type) {
    case RewardType::Gold:
        return "+" + amount + " gold";
    case RewardType::UnlockWeapon:
        return "Unlocks " + PlayerWeaponInfoSheet::Get(reward._id).name;
    case RewardType::CraftWeapon:
        return amount + " " + PlayerWeaponInfoSheet::Get(reward._id).name +
               (reward._amount == 1 ? " craft" : " crafts");
    case RewardType::UnlockHelmet:
        return "Unlocks " + HelmetInfoSheet::Get(reward._id).name;
    case RewardType::UnlockShield:
        return "Unlocks " + ShieldInfoSheet::Get(reward._id).name;
    case RewardType::Item:
        return amount + " " + PowerUpSheet::Get(reward._id).itemName;
    }
    // Only a type outside the enumeration gets here, and it is described by an empty text.
    return {};
}

std::string DescribeRewards(const std::vector<RewardData>& rewards) {
    std::string text;
    // The line break goes in front of a line once there is text before it, so the result neither
    // starts nor ends with one.
    for (const RewardData& reward : rewards)
        text += (text.empty() ? "" : "\n") + DescribeReward(reward);
    return text;
}

} // namespace Valdrin::Data
