#pragma once

#include "engine/ui/layout_sheet.hpp"

namespace Engine {
class World;
}

namespace Valdrin::Content {

// The house adverts' overlay (banner strip, interstitial, rewarded video), above everything and
// kept across scenes. Placed as the layout file's "ads" screen says.
void BuildHouseAdOverlay(Engine::World& world);
const Engine::ScreenSpec& HouseAdSpec();

} // namespace Valdrin::Content
