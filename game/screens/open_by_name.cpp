#include "game/screens/open_by_name.hpp"

#include "engine/core/world.hpp"
#include "game/foundation/game_const.hpp"
#include "game/foundation/game_data.hpp"
#include "game/screens/inventory_ui.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/screens/stuff_info.hpp"
#include "game/screens/ui_manager.hpp"
#include "game/screens/upgrade_weapon_ui.hpp"

#include <charconv>
#include <string>

namespace Valdrin::UI {

bool OpenByName(Engine::World& world, std::string_view name) {
    int id = -1;
    if (const size_t colon = name.find(':'); colon != std::string_view::npos) {
        const std::string_view number = name.substr(colon + 1);
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), id);
        if (error != std::errc{} || end != number.data() + number.size() || id < 0) return false;
        name = name.substr(0, colon);
    }
    if (name == "Inventory") {
        auto* home = world.FindComponent<UIManager>();
        auto* inventory = world.FindComponent<InventoryUI>();
        if (!home || !inventory) return false;
        if (id >= static_cast<int>(inventory->tabs.size())) return false;
        inventory->Object().SetActive(true);
        home->OnInventoryOpen();
        if (id > 0) inventory->SelectTab(id);
        return true;
    }
    auto& transition = ScreenTransition::Instance();
    Popup* popup = transition.FindPopup(name);
    if (!popup) return false;
    if (name == Utilities::GameConst::POP_UP_UPGRADE)
        UpgradeWeaponUI::CurrentWeaponID = id >= 0 ? id : Manager::GameData::Instance().CurrentWeaponId();
    else if (id >= 0)
        StuffInfo::CurrentID = id;
    transition.OpenPopup(*popup);
    return true;
}

} // namespace Valdrin::UI
