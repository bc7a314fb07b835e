#pragma once

#include "engine/ui/layout_sheet.hpp"

namespace Engine {
class CanvasScaler;
}

namespace Valdrin::Content {

// How the interface suits a screen's physical size, from the layout file's "device" entry: how
// short (in points) a screen counts as small and how much larger its interface is drawn there,
// and the smallest text drawn anywhere.
const Engine::ScreenSpec& ScreenSizingSpec();

// The small-screen enlargement onto a scene's scaler.
void ApplyScreenSizing(Engine::CanvasScaler& scaler);
// The text floor onto every label.
void ApplyTextFloor();

} // namespace Valdrin::Content
