#pragma once

#include "engine/core/math.hpp"
#include "game/progression/reward_data.hpp"

#include <string>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Valdrin::UI {

// What a reward's confirmation names.
struct Gain {
    // "gold", "weapon", "helmet", "shield", "crafts", "power_up", or "items" for several at once.
    std::string What = "gold";
    int Id = -1;
    int Amount = 0;
    std::string Text;
};

Gain GainOf(const Data::RewardData& reward);
// One gain for what a shop item gives: the reward itself when there is one, the crafts counted
// together when all are crafts, else "items" under the item's own name.
Gain GainOf(const std::vector<Data::RewardData>& rewards, const std::string& itemName);

// Shows the gain popping up over `from` (the widget pressed) and flying to where it went, with the
// reward sound: gold to the home screen's coin, goods to the inventory button, or to `into` (a
// card the item now fills) when given. Traced as `reward` {what, id, amount, text, to} (to: "gold",
// "inventory" or "card").
void ConfirmReward(const Gain& gain, const Engine::SceneObject* from,
                   const Engine::SceneObject* into = nullptr);

} // namespace Valdrin::UI
