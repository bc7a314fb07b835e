#pragma once

#include "engine/core/math.hpp"

#include <algorithm>

namespace Engine {

// A screen rectangle in pixels, y pointing down.
struct UiRect {
    float X = 0;
    float Y = 0;
    float W = 0;
    float H = 0;

    constexpr float Right() const { return X + W; }
    constexpr float Bottom() const { return Y + H; }
    constexpr Vec2 Center() const { return {X + W / 2, Y + H / 2}; }
    // Edges left and top inclusive, right and bottom exclusive, so neighbours never share a pixel.
    constexpr bool Contains(Vec2 p) const { return p.x >= X && p.x < X + W && p.y >= Y && p.y < Y + H; }
    // Empty (zero size) when they do not overlap.
    UiRect Intersect(const UiRect& o) const {
        float x0 = std::max(X, o.X), y0 = std::max(Y, o.Y);
        float x1 = std::min(Right(), o.Right()), y1 = std::min(Bottom(), o.Bottom());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // Grown about its centre to at least this size.
    UiRect AtLeast(float minW, float minH) const {
        float w = std::max(W, minW), h = std::max(H, minH);
        return {X - (w - W) / 2, Y - (h - H) / 2, w, h};
    }
    constexpr bool operator==(const UiRect&) const = default;
};

} // namespace Engine
