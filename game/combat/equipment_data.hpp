#pragma once

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"

#include <vector>

namespace Valdrin::Data::Scriptable {

// One player weapon: what flies when it is thrown, and the picture held in the hand.
struct Projectile {
    Engine::Template Prefab;
    Engine::Template PrefabTemp;
    Engine::Vec3 Position;      // local position of the held picture in the hand
    float AngleZRoation = 0;    // its rotation about the screen axis, degrees
};

struct ProjectileEquipmentData {
    std::vector<Projectile> Projectiles; // indexed by weapon id
};

// Helmet and shield templates, indexed by their ids.
struct StuffPrefabData {
    std::vector<Engine::Template> Helmets;
    std::vector<Engine::Template> Shields;
};

} // namespace Valdrin::Data::Scriptable
