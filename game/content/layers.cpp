/*
 * Sets which arena layers touch: first it turns every pair off, then it turns on the listed ones,
 * so a pair left out of the list passes through.
 */
#include "game/content/layers.hpp"

#include "engine/physics/physics_world.hpp"

namespace Valdrin::Content {

void Layers::Apply(Engine::PhysicsWorld& physics) {
    // Takes each pair once, a layer with itself included. BLADE must stay the highest number, or
    // layers above it would not be reset.
    for (int a = 0; a <= BLADE; ++a)
        for (int b = a; b <= BLADE; ++b) physics.SetLayersCollide(a, b, false);
    const int pairs[][2] = {
        {FIGHTER, WEAPON},     {FIGHTER, ENVIRONMENT}, {FIGHTER, WALL},   {FIGHTER, DEAD_ZONE}, {FIGHTER, FIGHTER},
        {WEAPON, WEAPON},      {WEAPON, ENVIRONMENT},  {WEAPON, DEAD_ZONE}, {WEAPON, GEAR},     {WEAPON, PROTECTION},
        {GEAR, DEAD_ZONE},     {DEFAULT, DEFAULT},     {DEFAULT, ENVIRONMENT},  {PICKUP, WEAPON},   {COIN, WALL},
        {BLADE, FIGHTER},      {BLADE, GEAR},
    };
    for (const auto& p : pairs) physics.SetLayersCollide(p[0], p[1], true);
}

} // namespace Valdrin::Content
