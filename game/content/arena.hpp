#pragma once

#include <cstddef>

namespace Valdrin::Content {

// The authored play field: 64 x 36 world units centred on the origin, the fighters standing on
// a ground line a third of the way up from the bottom edge.
struct Arena {
    static constexpr float FIELD_WIDTH = 64;
    static constexpr float FIELD_HEIGHT = 36;
    static constexpr float GROUND_Y = -12;
    // Projectiles stick in the ground and in the fighters' stands until they fade: room for as
    // many as a heavy fight has lying there at once, so sticking never allocates.
    static constexpr std::size_t MOST_STUCK_IN_GROUND = 64;
    static constexpr std::size_t MOST_STUCK_IN_STAND = 16;
};

} // namespace Valdrin::Content
