#pragma once

#include "engine/core/world.hpp"
#include "engine/ui/layout_sheet.hpp"

#include <functional>

namespace Valdrin::Role {
class PlayerEquipment;
}
namespace Valdrin::UI {
class Popup;
}

namespace Valdrin::Content {

// What the inventory is built into: the sliding sheet, the home canvas (for its popups), the
// inventory button (for the main dot) and the home figure's equipment.
struct InventoryParts {
    Engine::SceneObject* Sheet = nullptr;
    Engine::SceneObject* Canvas = nullptr;
    Engine::SceneObject* InventoryButton = nullptr;
    Role::PlayerEquipment* Figure = nullptr;
};

// Fills the sheet with three tabs of horizontally scrolling cards, places the dots, and adds the
// upgrade popup and the three detail popups to the canvas. Placed as the layout file's
// "inventory" screen says.
void BuildInventory(Engine::World& w, const InventoryParts& parts);
// The widgets BuildInventory reads from the layout file.
const Engine::ScreenSpec& InventoryScreenSpec();

} // namespace Valdrin::Content
