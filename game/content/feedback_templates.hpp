#pragma once

namespace Engine {
class World;
struct ScreenSpec;
} // namespace Engine
namespace Valdrin::Manager {
class InformManager;
}
namespace Valdrin::Misc {
class HeadshotCombo;
}

namespace Valdrin::Content {

// What the layout file holds for the toasts.
const Engine::ScreenSpec& InformScreenSpec();
// Gives the toast manager its three message templates.
void AuthorInforms(Manager::InformManager& manager);

// The headshot label high over the middle of the field, and the combo counter driving it.
Misc::HeadshotCombo* PlaceHeadshotCombo(Engine::World& world);

} // namespace Valdrin::Content
