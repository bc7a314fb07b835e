#pragma once

#include "game/combat/equipment_data.hpp"

#include <memory>

namespace Valdrin::Content {

// Twelve helmets and eight shields, indexed by their ids; worn by the player and the enemies.
std::shared_ptr<const Data::Scriptable::StuffPrefabData> GearTemplates();
// Only the look of a helmet or shield (shapes, no body), for pictures; ids out of range give the first.
Engine::Template HelmetArtTemplate(int id);
Engine::Template ShieldArtTemplate(int id);

} // namespace Valdrin::Content
