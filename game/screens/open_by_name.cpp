/*
 * Opens a named part of the current scene, trying the possible owners in a fixed order: the home
 * screen's inventory, the fight's reward panel, the revive screen, then the popups
 * ScreenTransition knows. An optional ":number" is split off first and read by each branch in its
 * own way. Item ids travel through static fields such as StuffInfo::CurrentID, so they are written
 * before the popup opens.
 */
#include "game/screens/open_by_name.hpp"

#include "engine/core/world.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/foundation/game_data.hpp"
#include "game/level/enemy_manager.hpp"
#include "game/progression/mystery_chests.hpp"
#include "game/screens/gameplay_hud.hpp"
#include "game/screens/inventory_ui.hpp"
#include "game/screens/mystery_reward_ui.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/reward_opener_ui.hpp"
#include "game/screens/revive_ui.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/screens/shop_ui.hpp"
#include "game/screens/stuff_info.hpp"
#include "game/screens/ui_manager.hpp"
#include "game/screens/upgrade_weapon_ui.hpp"
#include "game/services/ads_manager.hpp"

#include <algorithm>
#include <charconv>
#include <string>

namespace Valdrin::UI {

namespace {

// The fight as just won: level `won` (as the player counts, from 1; the stored level when
// absent) is over and its chest, when it earns one, is owed. `opening` goes on to open the chest
// owed (one for that level whatever it earns, so any level shows its tiles).
void OpenReward(GameplayHud& hud, int won, bool opening) {
    auto& data = Manager::GameData::Instance();
    // Covers both an absent number (-1) and ":0".
    if (won < 1) won = std::max(1, data.CurrentLevel());
    data.SetLevel(won);
    Manager::EnemyManager::Instance().StopSpawning(false);
    ThirdSDK::AdsManager::Instance().HideBanner();
    // Levels count from 1 here but chests from 0: "PanelReward:5" stores level 5 and asks about
    // chest level 4. The chest is pushed before the panel is activated, so it is already owed when
    // the panel comes up.
    if (opening || Manager::MysteryChests::EarnsChest(won - 1)) {
        Data::MysteryChestRecord chest;
        chest.level = won - 1;
        chest.numberItem = Manager::MysteryChests::NumberItemFor(won - 1);
        Manager::MysteryChests::Push(chest);
    }
    hud.panelReward->SetActive(true);
    if (opening) hud.MysteryReward->RewardOpener->Object().SetActive(true);
}

} // namespace

bool OpenByName(Engine::World& world, std::string_view name) {
    int id = -1;
    if (const size_t colon = name.find(':'); colon != std::string_view::npos) {
        const std::string_view number = name.substr(colon + 1);
        // The digits must fill the whole rest of the name: "Inventory:", "Inventory:1x",
        // "Inventory:-1" and a number too big for int all fail. After this block an id of -1 can
        // only mean that none was given.
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), id);
        if (error != std::errc{} || end != number.data() + number.size() || id < 0) return false;
        name = name.substr(0, colon);
    }
    if (name == "Inventory") {
        auto* home = world.FindComponent<UIManager>();
        auto* inventory = world.FindComponent<InventoryUI>();
        if (!home || !inventory) return false;
        // The size is cast to int so that an absent id (-1) passes; compared as unsigned it would
        // count as huge and be refused.
        if (id >= static_cast<int>(inventory->tabs.size())) return false;
        inventory->Object().SetActive(true);
        home->OnInventoryOpen();
        if (id > 0) inventory->SelectTab(id);
        return true;
    }
    if (name == "PanelReward" || name == Utilities::GameConst::POP_UP_OPEN_CHEST) {
        auto* hud = world.FindComponent<GameplayHud>();
        // Checked before OpenReward changes the level or pushes a chest, so a false result leaves
        // the game as it was.
        if (!hud || !hud->MysteryReward || !hud->MysteryReward->RewardOpener) return false;
        OpenReward(*hud, id, name != "PanelReward");
        return true;
    }
    // The number is ignored here, and a name the revive screen refuses goes on to the popups.
    if (auto* hud = world.FindComponent<GameplayHud>(); hud && hud->reviveUI && hud->reviveUI->OpenByName(name))
        return true;
    auto& transition = ScreenTransition::Instance();
    Popup* popup = transition.FindPopup(name);
    if (!popup) return false;
    // A shop given a number is handed to OrderOpenTab and does not reach OpenPopup below; without
    // one it opens like other popups.
    if (auto* shop = popup->GetComponent<ShopUI>(); shop && id >= 0) {
        if (id >= static_cast<int>(shop->tabs.size())) return false;
        shop->OrderOpenTab(id);
        return true;
    }
    // The upgrade popup falls back to the current weapon when no id is given; for other popups the
    // last StuffInfo id then stays in place.
    if (name == Utilities::GameConst::POP_UP_UPGRADE)
        UpgradeWeaponUI::CurrentWeaponID = id >= 0 ? id : Manager::GameData::Instance().CurrentWeaponId();
    else if (id >= 0)
        StuffInfo::CurrentID = id;
    transition.OpenPopup(*popup);
    return true;
}

} // namespace Valdrin::UI
