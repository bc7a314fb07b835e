#pragma once

#include "engine/core/world.hpp"
#include "engine/ui/layout_sheet.hpp"

#include <functional>

namespace Valdrin::UI {
class Popup;
}

namespace Valdrin::Content {

// The shop popup under `canvas`: a button per tab of the offers file, and under each a strip of
// item cards with their gold and video buttons. Placed as the layout file's "shop" screen says.
UI::Popup* BuildShopPopup(Engine::World& world, Engine::SceneObject* canvas, std::function<void()> onClose);
const Engine::ScreenSpec& ShopScreenSpec();

} // namespace Valdrin::Content
