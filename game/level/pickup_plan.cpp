/*
 * Turns pickup JSON into a checked plan and answers which entry and spot a level gets. The readers
 * share one convention: an empty string means success, anything else is the complaint, and the
 * first complaint ends the parse. Lookups are plain arithmetic on the level number with no stored
 * progress, so replaying a level gives the same answer. `Pickups` chooses between a plan set from
 * outside and a shipped one loaded on first need.
 */
#include "game/level/pickup_plan.hpp"

#include "engine/core/strict_json.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/shipped_data.hpp"
#include "game/progression/config_tables.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Valdrin::Manager {

namespace {

// Borrowed, not owned: whoever sets it keeps the plan alive while it is in use. Null brings the
// shipped plan back.
const PickupPlan* g_plan = nullptr;

// The arena's visible field, with room to spare: a spot outside it could never be struck.
constexpr float MOST_X = 32, MOST_Y = 18;
constexpr int MOST_EVERY = 100;
constexpr float MOST_DELAY = 120;

using Json = nlohmann::ordered_json;

// `out` is written only on success. The message cuts the limits to whole numbers, so fractional
// limits would be misreported.
std::string Number(const Json& doc, const char* key, double low, double high, double& out) {
    if (!doc.contains(key)) return std::string("\"") + key + "\" is missing";
    const Json& v = doc[key];
    if (!v.is_number() || v.get<double>() < low || v.get<double>() > high)
        return std::string("\"") + key + "\" must be a number from " + std::to_string(static_cast<int>(low)) +
               " to " + std::to_string(static_cast<int>(high));
    out = v.get<double>();
    return {};
}

std::string Integer(const Json& doc, const char* key, int low, int high, int& out) {
    // Presence is tested first because indexing a const JSON object with a missing key is
    // undefined. Comparing as long long refuses 3000000000 instead of wrapping it into an int; 2.0
    // is refused too, being no integer.
    if (!doc.contains(key) || !doc[key].is_number_integer() || doc[key].get<long long>() < low ||
        doc[key].get<long long>() > high)
        return std::string("\"") + key + "\" must be an integer from " + std::to_string(low) + " to " +
               std::to_string(high);
    out = doc[key].get<int>();
    return {};
}

std::string ReadSpots(const Json& doc, PickupPlan& plan) {
    if (!doc.contains("spots") || !doc["spots"].is_array() || doc["spots"].empty())
        return "\"spots\" must be a list of at least one [x, y]";
    for (size_t i = 0; i < doc["spots"].size(); ++i) {
        const Json& s = doc["spots"][i];
        // Shape and length come before the elements are touched. The limits are inclusive on both
        // signs: [-32, 18] passes, [33, 0] does not.
        if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number() ||
            std::abs(s[0].get<double>()) > MOST_X || std::abs(s[1].get<double>()) > MOST_Y)
            return "\"spots\"[" + std::to_string(i) + "] must be [x, y] in the arena (|x| <= 32, |y| <= 18)";
        plan.Spots.push_back({s[0].get<float>(), s[1].get<float>()});
    }
    return {};
}

std::string ReadKinds(const Json& doc, PickupPlan& plan, int powerUps) {
    if (!doc.contains("kinds") || !doc["kinds"].is_array() || doc["kinds"].empty())
        return "\"kinds\" must be a list of at least one pickup";
    for (size_t i = 0; i < doc["kinds"].size(); ++i) {
        const Json& k = doc["kinds"][i];
        const std::string where = "\"kinds\"[" + std::to_string(i) + "]: ";
        if (!k.is_object() || !k.contains("kind") || !k["kind"].is_string())
            return where + "\"kind\" must be \"healing\" or \"power_up\"";
        const std::string kind = k["kind"].get<std::string>();
        PickupPlan::Entry e;
        if (kind == "healing") {
            e.What = PickupPlan::Kind::Healing;
        } else if (kind == "power_up") {
            e.What = PickupPlan::Kind::PowerUp;
            // With two power-ups, ids 0 and 1 pass; with none, the range is 0 to -1 and every id
            // is refused. The helper's message is replaced by one that names the entry.
            if (std::string bad = Integer(k, "id", 0, powerUps - 1, e.Id); !bad.empty())
                return where + "\"id\" must name a power-up (0 to " + std::to_string(powerUps - 1) + ")";
        } else {
            return where + "\"kind\" must be \"healing\" or \"power_up\"";
        }
        plan.Kinds.push_back(e);
    }
    return {};
}

} // namespace

std::optional<PickupPlan::Entry> PickupPlan::For(int level) const {
    // The early tests protect the arithmetic: `Every` of 0 would divide by zero, and with the
    // defaults level -1 gives -3 % 3 == 0, which would pass and then index with a negative number.
    // From level 2, every 3, levels 2, 5 and 8 match; level 4 leaves remainder 2 and gets nothing.
    if (Kinds.empty() || Every <= 0 || level < FromLevel || (level - FromLevel) % Every != 0) return std::nullopt;
    // With two kinds, levels 2, 5 and 8 give rounds 0, 1 and 2, so kinds 0, 1 and 0.
    return Kinds[static_cast<size_t>((level - FromLevel) / Every) % Kinds.size()];
}

Engine::Vec2 PickupPlan::SpotFor(int level) const {
    if (Spots.empty()) return {};
    // Same round number as in `For`, but any level is accepted: 6 shares round 1 with 5, and
    // levels before the first count as round 0. The lists wrap separately, so two kinds and three
    // spots repeat their pairing after six placements.
    const int n = Every > 0 ? std::max(0, level - FromLevel) / Every : 0;
    return Spots[static_cast<size_t>(n) % Spots.size()];
}

PickupPlanLoadResult ParsePickupPlan(std::string_view jsonText, const std::string& sourceName, int powerUps) {
    // `Json::parse` throws on malformed text, so the strict check has to run first to turn that
    // into a returned error.
    if (std::string complaint = Engine::StrictJsonComplaint(jsonText); !complaint.empty())
        return {std::nullopt, sourceName + ": not valid JSON (" + complaint + ")"};
    const Json doc = Json::parse(jsonText);
    if (!doc.is_object()) return {std::nullopt, sourceName + ": must be an object"};
    PickupPlan plan;
    double delay = 0;
    std::string bad = Integer(doc, "from_level", 0, Utilities::GameConst::MAX_LEVEL, plan.FromLevel);
    if (bad.empty()) bad = Integer(doc, "every", 1, MOST_EVERY, plan.Every);
    if (bad.empty()) bad = Number(doc, "delay", 0, MOST_DELAY, delay);
    if (bad.empty()) bad = ReadSpots(doc, plan);
    if (bad.empty()) bad = ReadKinds(doc, plan, powerUps);
    if (!bad.empty()) return {std::nullopt, sourceName + ": " + bad};
    plan.Delay = static_cast<float>(delay);
    return {std::move(plan), {}};
}

PickupPlanLoadResult LoadPickupPlan(const std::filesystem::path& file, int powerUps) {
    std::string text;
    if (std::string error = Engine::ReadDataFile(file, text); !error.empty()) return {std::nullopt, error};
    return ParsePickupPlan(text, file.string(), powerUps);
}

const PickupPlan& Pickups() {
    if (g_plan) return *g_plan;
    // Initialised once, on the first call made while no plan is set; later calls reuse it.
    static const std::optional<PickupPlan> shipped =
        Utilities::ShippedOrStop(LoadPickupPlan(std::filesystem::path(VALDRIN_DATA_DIR) / PICKUPS_FILE,
                                                static_cast<int>(PowerUpSheet::GetDictionary().size())),
                                 &PickupPlanLoadResult::Plan);
    return *shipped;
}

void UsePickupPlan(const PickupPlan* plan) { g_plan = plan; }

} // namespace Valdrin::Manager
