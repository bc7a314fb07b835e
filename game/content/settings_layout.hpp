#pragma once

#include "engine/core/world.hpp"
#include "engine/ui/layout_sheet.hpp"

namespace Valdrin::UI {
class Popup;
}

namespace Valdrin::Content {

// The settings popup under `canvas`, named `name`: the music, sound and vibration switches and
// the version. Placed as the layout file's "settings" screen says.
UI::Popup* BuildSettingsPopup(Engine::World& world, Engine::SceneObject* canvas, const char* name);
const Engine::ScreenSpec& SettingsScreenSpec();

} // namespace Valdrin::Content
