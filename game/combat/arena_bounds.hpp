#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "game/foundation/enums.hpp"

namespace Valdrin::Misc {

// An invisible box whose inner face sits exactly on one edge of the visible field.
class Wall : public Engine::Component {
public:
    Utilities::WallDirection direction = Utilities::WallDirection::Bottom;

protected:
    void OnFirstFrame() override;
};

// The trigger below the arena that collects whatever falls out of it. A trigger alone misses
// what leaves sideways past its ends or upwards, and a weapon fast enough crosses it between two
// steps, so loose weapons and gear also ask LeftTheArena every frame and come here to be taken.
class DeadZone : public Engine::Component {
public:
    // How far beyond the visible field's edges (world units) a loose object counts as gone.
    static constexpr float LOST_MARGIN = 60;

    static bool LeftTheArena(Engine::Vec2 position);
    // A weapon goes back to the weapon pool if it is a live member; gear is returned or destroyed.
    static void Collect(Engine::SceneObject& object);

protected:
    void OnCreate() override;
    void OnTriggerEnter(const Engine::Contact& contact) override;
};

} // namespace Valdrin::Misc
