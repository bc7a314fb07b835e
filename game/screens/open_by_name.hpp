#pragma once

#include <string_view>

namespace Engine {
class World;
}

namespace Valdrin::UI {

// Opens a panel or popup of the current scene by name, for pictures and tests: "Inventory" (the
// home screen's sheet; "Inventory:1" and "Inventory:2" on its helmet and shield tabs), or any
// popup by its object's name ("PopUpUpgrade", "PopUpWeaponInfo", ...), where ":ID" picks the item
// shown; in the fight "PanelReward" (the panel after a won level, ":N" the level won, counted
// from 1), "PopUpOpenChest" (that panel's chest opened), and the revive screen: "PanelRevive",
// "PanelRestart" and the offer's notices ("PopUpNotEnoughGold", "PopUpAdsNotAvailable"). False
// when the scene has nothing of that name.
bool OpenByName(Engine::World& world, std::string_view name);

} // namespace Valdrin::UI
