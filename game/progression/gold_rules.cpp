/*
 * Changes the player's gold through GameData: a price is charged before its goods, a gain is
 * traced.
 */
#include "game/progression/gold_rules.hpp"

#include "engine/core/trace.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_saver.hpp"

namespace Valdrin::Manager {

bool GoldRules::Pay(int price, const std::function<void()>& goods) {
    // Lives until the return, so both the charge and the goods fall inside it.
    Utilities::GameSaver::Exchange exchange;
    if (!GameData::Instance().MinusGold(price)) return false;
    goods();
    return true;
}

void GoldRules::Grant(int amount) {
    auto& data = GameData::Instance();
    data.AddGold(amount);
    if (Engine::Trace::On()) Engine::Trace::Emit("gold", {{"delta", amount}, {"total", data.Gold()}});
}

} // namespace Valdrin::Manager
