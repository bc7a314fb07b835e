#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Valdrin::Data::Scriptable {

// One possible content of a mystery chest: a craft of weapon `id`. The entry is a candidate in a
// draw when `percentage` is at least a whole number drawn from 0 to 100; `visual` is the weapon
// whose picture shows the reward.
struct RewardData {
    int id = 0;
    std::string name;
    int percentage = 0;
    int visual = 0;
};

struct RewardConfigLoadResult;

// The chest configuration: the entries every chest is drawn from. A draw's id is looked up by
// position, so the entry at position p has id p; and a draw with no candidate falls back to the
// ids 0, 1, 2, ... in turn, so there are at least as many entries as a chest holds rewards.
// Both are checked at load.
struct RewardConfigData {
    // A drawn reward that gives this much gold instead of a craft.
    static constexpr int GOLD_REWARD = -1;

    std::vector<RewardData> rewards;
    // What a craft that no weapon could use is worth instead, in gold.
    int craftGold = 0;

    // Error lines name the source, the entry (its position) and the field, for example
    //   reward_config.json: entry 2: field "id" must be 2, the entry's position
    static RewardConfigLoadResult Parse(std::string_view jsonText, const std::string& sourceName);
    // Error lines start with the path as given.
    static RewardConfigLoadResult LoadFile(const std::filesystem::path& file);

    // The entry a drawn id names; null for an id with no entry.
    const RewardData* At(int id) const;
    // `numberItem` draws, each as the chest screens make it: every entry in list order becomes a
    // candidate when its percentage is at least a uniform whole number from 0 to 100, and one
    // candidate is picked uniformly; a draw without candidates takes `defaultReturn` and counts
    // it on. The same entry may come more than once. With `craftsLeft` (the crafts weapon id can
    // still use), a draw of crafts its weapon has no use for gives the next entry in list order that
    // has one, and GOLD_REWARD when none has.
    std::vector<int> Draw(int numberItem, int& defaultReturn, const std::function<int(int)>& craftsLeft = {}) const;

private:
    int Usable(int id, std::vector<int>& left) const;
};

// Either a checked chest configuration or the one line that says why it was refused.
struct RewardConfigLoadResult {
    std::optional<RewardConfigData> Config;
    std::string Error;
};

// The file beside config.json that holds the chest configuration.
inline constexpr const char* REWARD_CONFIG_FILE = "reward_config.json";

} // namespace Valdrin::Data::Scriptable
