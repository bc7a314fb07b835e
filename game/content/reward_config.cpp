/*
 * Hands out one chest configuration: the object set through UseRewardConfig if there is one,
 * otherwise the shipped file, loaded on first need.
 */
#include "game/content/reward_config.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace Valdrin::Content {

namespace {

// Borrowed, not owned; null means the shipped file is used.
const Data::Scriptable::RewardConfigData* g_config = nullptr;

} // namespace

const Data::Scriptable::RewardConfigData& RewardConfig() {
    if (g_config) return *g_config;
    // A function static, so the load runs once even when several threads make the first call.
    static const std::optional<Data::Scriptable::RewardConfigData> shipped = [] {
        auto result = Data::Scriptable::RewardConfigData::LoadFile(std::filesystem::path(VALDRIN_DATA_DIR) /
                                                                   Data::Scriptable::REWARD_CONFIG_FILE);
        // The shipped file is checked by a test; this only stops a broken checkout early.
        if (!result.Config) {
            std::fprintf(stderr, "valdrin: %s\n", result.Error.c_str());
            std::abort();
        }
        return result.Config;
    }();
    return *shipped;
}

// The object must outlive its use, as only its address is kept. Null goes back to the shipped
// file; references already handed out do not change.
void UseRewardConfig(const Data::Scriptable::RewardConfigData* config) {
    g_config = config;
}

} // namespace Valdrin::Content
