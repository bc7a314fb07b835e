#pragma once

#include "engine/core/math.hpp"

// What the mesh builder's files share; not for use outside them.
namespace Engine::MeshGeometry {

// Sharper corners than about 29 degrees get their mitre cut short so the offset point stays near.
inline constexpr float MITER_LIMIT = 4.0f;

inline Vec2 Perp(Vec2 v) {
    return {-v.y, v.x};
}

} // namespace Engine::MeshGeometry
