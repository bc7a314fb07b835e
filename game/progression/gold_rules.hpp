#pragma once

#include <functional>

namespace Valdrin::Manager {

// The one way gold changes hands outside the equipment rules (which pay the same way): the
// screens pay for a revive, a power-up or a shop item through Pay, and what the fight gives
// (coins, combo gold) arrives through Grant.
class GoldRules {
public:
    // Takes `price` first, then gives the goods, all as one save exchange. False, with nothing
    // taken or given, when the player has less gold than that.
    static bool Pay(int price, const std::function<void()>& goods);
    // Adds `amount` and traces it as `gold` {delta, total}.
    static void Grant(int amount);
};

} // namespace Valdrin::Manager
