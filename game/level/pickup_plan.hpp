#pragma once

#include "engine/core/math.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Valdrin::Manager {

// Which levels place a pickup in the fight, which and where, as a designer tunes them
// (assets/data/pickups.json): from stored level `from_level` on, one level in `every` places one,
// `delay` seconds after the level starts; the n-th such level takes kind n and spot n of its
// lists, each round in turn.
struct PickupPlan {
    enum class Kind { Healing, PowerUp };
    struct Entry {
        Kind What = Kind::Healing;
        int Id = -1; // the power-up's index; -1 for a healing pickup
    };
    int FromLevel = 2;
    int Every = 3;
    float Delay = 6; // s of fight time
    std::vector<Engine::Vec2> Spots;
    std::vector<Entry> Kinds;

    // What `level` (stored) places, or nothing.
    std::optional<Entry> For(int level) const;
    Engine::Vec2 SpotFor(int level) const;
    static const char* Name(Kind kind) { return kind == Kind::Healing ? "healing" : "power_up"; }
};

struct PickupPlanLoadResult {
    std::optional<PickupPlan> Plan;
    std::string Error;
};

inline constexpr const char* PICKUPS_FILE = "pickups.json";

// Checks the whole file; a refusal is one line naming the source and the field, for example
//   pickups.json: "kinds"[1]: "id" must name a power-up (0 to 1)
PickupPlanLoadResult ParsePickupPlan(std::string_view jsonText, const std::string& sourceName, int powerUps);
PickupPlanLoadResult LoadPickupPlan(const std::filesystem::path& file, int powerUps);

// The plan given to UsePickupPlan (the program checks its data folder's file at start), else the
// shipped file, read once (tests).
const PickupPlan& Pickups();
void UsePickupPlan(const PickupPlan* plan);

} // namespace Valdrin::Manager
