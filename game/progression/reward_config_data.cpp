/*
 * Reads the mystery chest's configuration and draws rewards from it. Parse returns a result with
 * either a fully checked configuration or one error line. Draw then relies on what Parse checked:
 * an entry's id equals its position, so ids can index the list directly. Each draw picks an entry
 * by chance, and Usable moves it on when that weapon needs no more crafts.
 */
#include "game/progression/reward_config_data.hpp"

#include "engine/core/strict_json.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_helper.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Valdrin::Data::Scriptable {

namespace {

using Json = nlohmann::json;
namespace GameConst = Utilities::GameConst;

RewardConfigLoadResult Refuse(const std::string& source, const std::string& why) {
    return {std::nullopt, source + ": " + why};
}

// Both ends are allowed. The comparison is made in long long, so a number too big for an int is
// refused, not cut down.
bool WholeIn(const Json& v, int min, int max) {
    if (!v.is_number_integer()) return false;
    const auto n = v.get<long long>();
    return n >= min && n <= max;
}

} // namespace

RewardConfigLoadResult RewardConfigData::Parse(std::string_view jsonText, const std::string& sourceName) {
    if (std::string complaint = Engine::StrictJsonComplaint(jsonText); !complaint.empty())
        return Refuse(sourceName, complaint);
    const Json root = Json::parse(jsonText, nullptr, false);
    // The order matters: reading a missing key from a const object is undefined in this JSON
    // library, so contains must come before the lookup.
    if (!root.is_object() || !root.contains("rewards") || !root["rewards"].is_array())
        return Refuse(sourceName, "needs \"rewards\", an array of entries");
    const Json& list = root["rewards"];
    if (list.size() < static_cast<size_t>(GameConst::MAX_REWARD_COUNT))
        return Refuse(sourceName,
                      "\"rewards\" needs at least " + std::to_string(GameConst::MAX_REWARD_COUNT) +
                          " entries (a chest's fallback ids), has " + std::to_string(list.size()));
    // Every entry gives a craft of the weapon its id names.
    if (list.size() > static_cast<size_t>(GameConst::NUMBER_PLAYER_WEAPON))
        return Refuse(sourceName, "\"rewards\" has " + std::to_string(list.size()) +
                                      " entries, one per weapon at most (" +
                                      std::to_string(GameConst::NUMBER_PLAYER_WEAPON) + ")");
    RewardConfigData config;
    if (!root.contains("craft_gold") || !WholeIn(root["craft_gold"], 1, 100000))
        return Refuse(sourceName, "field \"craft_gold\" (the gold a craft no weapon can use gives instead) "
                                  "must be a whole number from 1 to 100000");
    config.craftGold = root["craft_gold"].get<int>();
    for (size_t i = 0; i < list.size(); ++i) {
        const int position = static_cast<int>(i);
        const std::string where = "entry " + std::to_string(i);
        const Json& e = list[i];
        if (!e.is_object()) return Refuse(sourceName, where + ": must be an object");
        // Gives null for a missing field, so each check below can refuse a missing and a wrong
        // value in one condition.
        auto field = [&](const char* name) -> const Json* {
            auto it = e.find(name);
            return it == e.end() ? nullptr : &*it;
        };
        auto bad = [&](const char* name, const std::string& rule) {
            return Refuse(sourceName, where + ": field \"" + name + "\" " + rule);
        };
        const Json* id = field("id");
        if (!id || !id->is_number_integer()) return bad("id", "must be an integer");
        // Equal bounds allow just one value: the third entry must have id 2. Draw and At depend on
        // this.
        if (!WholeIn(*id, position, position))
            return bad("id", "must be " + std::to_string(position) + ", the entry's position");
        const Json* name = field("name");
        if (!name || !name->is_string()) return bad("name", "must be a string");
        const Json* percentage = field("percentage");
        if (!percentage || !WholeIn(*percentage, 0, 100))
            return bad("percentage", "must be a whole number from 0 to 100");
        const Json* visual = field("visual");
        if (!visual || !WholeIn(*visual, 0, GameConst::NUMBER_PLAYER_WEAPON - 1))
            return bad("visual", "must name a weapon's picture, 0 to " +
                                     std::to_string(GameConst::NUMBER_PLAYER_WEAPON - 1));
        // The values follow the order of RewardData's fields: id, name, percentage, visual.
        config.rewards.push_back(
            {position, name->get<std::string>(), percentage->get<int>(), visual->get<int>()});
    }
    return {std::move(config), {}};
}

RewardConfigLoadResult RewardConfigData::LoadFile(const std::filesystem::path& file) {
    std::string text;
    if (std::string error = Engine::ReadDataFile(file, text); !error.empty()) return {std::nullopt, error};
    return Parse(text, file.string());
}

// The negative test comes before the cast, which would turn -1 into a huge index. GOLD_REWARD
// therefore gives null, and callers have to handle it.
const RewardData* RewardConfigData::At(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= rewards.size()) return nullptr;
    return &rewards[static_cast<size_t>(id)];
}

// Starts at the drawn entry and walks on, wrapping at the end, until one has crafts left, then
// uses one up. With left {0, 2, 0} and id 2 it tries 2, then 0, then returns 1 and leaves {0, 1,
// 0}. The id must not be negative, and `left` needs one number per entry.
int RewardConfigData::Usable(int id, std::vector<int>& left) const {
    const int count = static_cast<int>(rewards.size());
    for (int step = 0; step < count; ++step) {
        const auto at = static_cast<size_t>((id + step) % count);
        if (left[at] <= 0) continue;
        --left[at];
        return static_cast<int>(at);
    }
    return GOLD_REWARD;
}

std::vector<int> RewardConfigData::Draw(int numberItem, int& defaultReturn,
                                        const std::function<int(int)>& craftsLeft) const {
    // Shared by all draws of this call, so two rewards can't both take a weapon's last usable
    // craft. Without craftsLeft each entry gets numberItem, which that many draws can't exhaust.
    std::vector<int> left;
    for (const RewardData& entry : rewards)
        left.push_back(craftsLeft ? craftsLeft(entry.id) : numberItem);
    std::vector<int> listId;
    std::vector<int> listCandidate;
    for (int n = 0; n < numberItem; ++n) {
        listCandidate.clear();
        // Each entry gets its own roll among the 101 numbers from 0 to 100. A percentage of 100
        // passes every time, 50 passes 51 times in 101, and 0 still passes on a roll of 0.
        for (const RewardData& entry : rewards)
            if (entry.percentage >= Utilities::GameHelper::GetRandomInteger(0, 100, true))
                listCandidate.push_back(entry.id);
        int id = 0;
        if (!listCandidate.empty()) {
            // The upper end is left out here, as an index equal to the size would be past the
            // list.
            const int pick =
                Utilities::GameHelper::GetRandomInteger(0, static_cast<int>(listCandidate.size()), false);
            id = listCandidate[static_cast<size_t>(pick)];
            Logger::ExtendLog::Log("Candidate: " + std::to_string(id));
        } else {
            // Counts on in the caller's variable, so later fallbacks, in this call or the next one
            // given the same variable, take the following id.
            id = defaultReturn++;
        }
        // A negative fallback id is raised to 0 for the walk in Usable, and one past the end wraps
        // there. With no entries the id is kept as it is, since Usable would answer GOLD_REWARD.
        listId.push_back(rewards.empty() ? id : Usable(std::max(id, 0), left));
    }
    return listId;
}

} // namespace Valdrin::Data::Scriptable
