#pragma once

#include "engine/ui/layout_sheet.hpp"

namespace Engine {
class SceneObject;
class World;
} // namespace Engine

namespace Valdrin::UI {
class MysteryRewardUI;
}

namespace Valdrin::Content {

// The panel after a won level (the bar towards the mystery chest, the chest, the ways on) and
// the chest opening screen over it, under the HUD's root; both hidden. Placed as the layout
// file's "reward" screen says; draws from RewardConfig().
UI::MysteryRewardUI* BuildRewardScreens(Engine::World& w, Engine::SceneObject* hudRoot);
// The widgets BuildRewardScreens reads from the layout file.
const Engine::ScreenSpec& RewardScreenSpec();

} // namespace Valdrin::Content
