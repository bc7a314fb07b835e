#pragma once

namespace Engine {
class PhysicsWorld;
}

namespace Valdrin::Content {

// Collision layers of the arena. Weapons never meet the walls (they fly out and drop into the
// dead zone); broken gear falls through the ground into the dead zone; dead bodies lie on the
// ground between the walls. Coins meet only the walls, so they drop past the ground line to the
// screen's bottom edge and every one of them reaches a wall; pickups meet only weapons. A
// swordman's blade meets only fighters and the gear they wear, so thrown weapons pass it.
struct Layers {
    static constexpr int DEFAULT = 0;
    static constexpr int FIGHTER = 1;
    static constexpr int WEAPON = 2;
    static constexpr int ENVIRONMENT = 3;
    static constexpr int WALL = 4;
    static constexpr int DEAD_ZONE = 5;
    static constexpr int GEAR = 6;
    static constexpr int PROTECTION = 7;
    static constexpr int PICKUP = 8;
    static constexpr int COIN = 9;
    static constexpr int BLADE = 10;

    static void Apply(Engine::PhysicsWorld& physics);
};

} // namespace Valdrin::Content
