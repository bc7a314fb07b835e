#pragma once

#include "engine/ui/layout_sheet.hpp"

namespace Engine {
class SceneObject;
class World;
} // namespace Engine

namespace Valdrin::UI {
class ReviveUI;
}

namespace Valdrin::Content {

// The revive offer (countdown, gold, video, decline) and its notices, over the fight; the
// restart panel it falls back to is the HUD's. Placed as the layout file's "revive" screen says.
UI::ReviveUI* BuildReviveScreen(Engine::World& world, Engine::SceneObject* hudRoot, Engine::SceneObject* panelRestart);
const Engine::ScreenSpec& ReviveSpec();

} // namespace Valdrin::Content
