#pragma once

#include "engine/ui/layout_sheet.hpp"

namespace Engine {
class SceneObject;
class World;
} // namespace Engine

namespace Valdrin::Control {
class LineController;
}

namespace Valdrin::Content {

// The aim's looks from the layout file's "aim" screen: the first fight's throw hint over the HUD,
// and the colours the aim line goes through from the weakest pull to the strongest.
void BuildThrowHint(Engine::World& world, Engine::SceneObject* hudRoot);
void ColourAimLine(Control::LineController& line);
const Engine::ScreenSpec& AimSpec();

} // namespace Valdrin::Content
