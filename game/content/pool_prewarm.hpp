#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class PoolManager;
}

namespace Valdrin::Manager {
class Factory;
}

namespace Valdrin::Content {

// How many instances of each pooled template a fight makes ready while its level loads, as a
// designer tunes them (assets/data/pools.json, written {"WeaponPool": {"Arrow": 32, ...},
// "EffectPool": {...}}): when projectiles and their effects peak, the pools hand out waiting
// instances instead of making new ones in the middle of the fight. Counts are per template name,
// the way the pools keep their instances, except "Player's weapon" under "WeaponPool": which
// weapon the player throws is known only when the fighter takes it up, so that count is the
// player's own, applied to whichever weapon it equips.
struct PoolPrewarmSheet {
    struct Entry {
        std::string Pool;
        std::string Template;
        int Count = 0;
    };
    // In file order.
    std::vector<Entry> Entries;
    // How many of the player's thrown weapons can be alive at once (flying and stuck), with a
    // margin; the weapon pool keeps that many of the equipped one waiting.
    int PlayerWeapon = 0;
};

struct PoolPrewarmLoadResult {
    std::optional<PoolPrewarmSheet> Sheet;
    std::string Error;
};

// The file beside config.json.
inline constexpr const char* POOLS_FILE = "pools.json";
inline constexpr int MOST_PREWARMED = 256;
inline constexpr const char* PLAYER_WEAPON_ENTRY = "Player's weapon";

// Checks the whole file before use; a refusal is one line naming the source, the pool and the
// template, for example
//   pools.json: "EffectPool": "Blood" must be an integer from 0 to 256
PoolPrewarmLoadResult ParsePoolPrewarm(std::string_view jsonText, const std::string& sourceName);
PoolPrewarmLoadResult LoadPoolPrewarm(const std::filesystem::path& file);

// The sheet given to UsePoolPrewarm (the program checks its data folder's file at start), else
// the shipped file, read once (tests, benchmarks).
const PoolPrewarmSheet& PoolPrewarm();
void UsePoolPrewarm(const PoolPrewarmSheet* sheet);

// Prewarms the scene's pools by the sheet. Each template is found by name among those a fight
// takes from its pools: the factory's projectiles, effects and tags, the caster's spears, the
// split shards and the coins; a name that is none of them is logged and skipped. Returns how many
// instances were made.
int PrewarmFightPools(Engine::PoolManager& pools, const Manager::Factory& factory,
                      const PoolPrewarmSheet& sheet);

} // namespace Valdrin::Content
