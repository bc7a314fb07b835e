#pragma once

namespace Valdrin::Content {

// The authored play field: 64 x 36 world units centred on the origin, the fighters standing on
// a ground line a third of the way up from the bottom edge.
struct Arena {
    static constexpr float FIELD_WIDTH = 64;
    static constexpr float FIELD_HEIGHT = 36;
    static constexpr float GROUND_Y = -12;
};

} // namespace Valdrin::Content
