/*
 * Picks between a configuration set by the caller and the shipped one, which is loaded on first
 * need and then kept for the rest of the run.
 */
#include "game/content/reward_config.hpp"

#include "game/foundation/shipped_data.hpp"

#include <filesystem>
#include <optional>

namespace Valdrin::Content {

namespace {

const Data::Scriptable::RewardConfigData* g_config = nullptr;

} // namespace

const Data::Scriptable::RewardConfigData& RewardConfig() {
    if (g_config) return *g_config;
    static const std::optional<Data::Scriptable::RewardConfigData> shipped = Utilities::ShippedOrStop(
        Data::Scriptable::RewardConfigData::LoadFile(std::filesystem::path(VALDRIN_DATA_DIR) /
                                                     Data::Scriptable::REWARD_CONFIG_FILE),
        &Data::Scriptable::RewardConfigLoadResult::Config);
    return *shipped;
}

// Only the pointer is kept, so the object must outlive its use; null brings back the shipped file.
void UseRewardConfig(const Data::Scriptable::RewardConfigData* config) {
    g_config = config;
}

} // namespace Valdrin::Content
