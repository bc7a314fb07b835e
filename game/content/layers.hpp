#pragma once

namespace Engine {
class PhysicsWorld;
}

namespace Valdrin::Content {

// Collision layers of the arena. Weapons never meet the walls (they fly out and drop into the
// dead zone); broken gear falls through the ground into the dead zone; dead bodies lie on the
// ground between the walls.
struct Layers {
    static constexpr int DEFAULT = 0;
    static constexpr int FIGHTER = 1;
    static constexpr int WEAPON = 2;
    static constexpr int ENVIRONMENT = 3;
    static constexpr int WALL = 4;
    static constexpr int DEAD_ZONE = 5;
    static constexpr int GEAR = 6;
    static constexpr int PROTECTION = 7;

    static void Apply(Engine::PhysicsWorld& physics);
};

} // namespace Valdrin::Content
