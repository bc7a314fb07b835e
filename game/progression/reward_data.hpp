#pragma once

#include "game/foundation/enums.hpp"

namespace Valdrin::Data {

// One thing a player is given: gold, an unlock, weapon crafts or power-up uses. Shop items and
// the daily calendar carry lists of them, authored in data.
struct RewardData {
    Utilities::RewardType type = Utilities::RewardType::Gold;
    // The weapon, helmet, shield or power-up the reward is about; not read for gold.
    int _id = 0;
    // Gold, crafts or power-up uses; not read for unlocks.
    int _amount = 0;

    int Amount() const { return _amount; }
    // Gives it now. Unlocks count their achievement steps even when the item was already owned;
    // a type outside the enumeration gives nothing.
    void Reward() const;
};

} // namespace Valdrin::Data
