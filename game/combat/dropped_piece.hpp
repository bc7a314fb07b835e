#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace Engine {
class SceneObject;
}

namespace Valdrin::Role {

// What a dead fighter held (a bow, a spear, a staff, a bomb, a sword), let go: it falls under
// gravity with the hand's last velocity, lands on the ground or a stone (a box round its picture
// on the default layer, which meets only the environment), is taken away at once when it falls
// out of the arena, and fades out over its last second, going with the body that dropped it.
class DroppedPiece : public Engine::Component {
public:
    static constexpr float MASS = 0.6f;         // kg, whatever the piece
    static constexpr float FADE_SECONDS = 1;    // the last part of its time
    static constexpr float THINNEST = 0.12f;    // m, the landing box's least side

    // Unparents `piece` (which carries a kinematic body) and lets it fall; it goes after
    // `lifetime` seconds of fight time.
    static void Drop(Engine::SceneObject& piece, Engine::Vec2 velocity, float lifetime);

protected:
    void OnLateFrame() override;
};

} // namespace Valdrin::Role
