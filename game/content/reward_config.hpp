#pragma once

#include "game/progression/reward_config_data.hpp"

namespace Valdrin::Content {

// The chest configuration the chest screens draw from: the one given to UseRewardConfig (the
// program checks its data folder's file at start), else the shipped file, read once (tests,
// benchmarks).
const Data::Scriptable::RewardConfigData& RewardConfig();
void UseRewardConfig(const Data::Scriptable::RewardConfigData* config);

} // namespace Valdrin::Content
