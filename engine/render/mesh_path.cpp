/*
 * Builds ribbons and filled ground areas from open paths, appending to the builder's shared vertex
 * and index lists. AddStrip and AddAreaBelow both begin with PreparePath, which leaves points,
 * lengths and corner offsets in scratch members that the next call overwrites. Each kept point
 * becomes one row of vertices, and neighbouring rows are joined by index arithmetic, so within a
 * call every row needs the same vertex count. AddStrip then rounds its ends with PushFan.
 */
#include "engine/render/mesh_builder.hpp"

#include "engine/render/mesh_geometry.hpp"

#include <algorithm>
#include <cmath>

// Open paths: ribbons with round caps, half-disc fans and the area under a path.
namespace Engine {

using MeshGeometry::MITER_LIMIT;
using MeshGeometry::Perp;


void MeshBuilder::PushFan(Vec2 center, Vec2 axis, Vec2 side, float solidRadius, float outerRadius,
                          Color color, int segments) {
    // Half disc from +side through +axis to -side; the end points are exact so they meet the strip.
    auto dir = [&](int i) {
        if (i == 0) return side;
        if (i == segments) return -side;
        float a = PI * i / segments;
        // With perpendicular unit vectors this traces a true half circle: for 4 segments, i = 2 is
        // a quarter turn, which gives axis itself.
        return side * std::cos(a) + axis * std::sin(a);
    };
    int c = PushVertex(center, color);
    int first = static_cast<int>(_vertices.size());
    for (int i = 0; i <= segments; ++i)
        PushVertex(center + dir(i) * solidRadius, color);
    for (int i = 0; i < segments; ++i)
        PushTriangle(c, first + i, first + i + 1);
    if (outerRadius > solidRadius) {
        int outer = static_cast<int>(_vertices.size());
        Color clear = color.WithAlpha(0);
        for (int i = 0; i <= segments; ++i)
            PushVertex(center + dir(i) * outerRadius, clear);
        for (int i = 0; i < segments; ++i) {
            PushTriangle(first + i, outer + i, outer + i + 1);
            PushTriangle(first + i, outer + i + 1, first + i + 1);
        }
    }
}

void MeshBuilder::PreparePath(std::span<const Vec2> points) {
    _clean.clear();
    for (Vec2 p : points) {
        // Compared with the last kept point, so a run of tiny steps still yields a point once it
        // adds up. Coincident neighbours would leave a segment with no direction to normalise.
        if (_clean.empty() || (p - _clean.back()).LengthSquared() >= 1e-8f) _clean.push_back(p);
    }
    int n = static_cast<int>(_clean.size());
    _stripLength.resize(n);
    _stripOffset.resize(n);
    if (n < 2) return;
    _stripLength[0] = 0;
    for (int i = 1; i < n; ++i)
        _stripLength[i] = _stripLength[i - 1] + Vec2::Distance(_clean[i - 1], _clean[i]);
    for (int i = 0; i < n; ++i) {
        // Normals of the segments before and after the point (the same one at the ends).
        int before = std::max(i, 1), after = std::min(i + 1, n - 1);
        Vec2 n0 = Perp((_clean[before] - _clean[before - 1]).Normalized());
        Vec2 n1 = Perp((_clean[after] - _clean[after - 1]).Normalized());
        Vec2 m = n0 + n1;
        float len = m.Length();
        // The path doubles straight back here, so the two normals cancel and the incoming one is
        // used alone.
        if (len < 1e-4f) {
            _stripOffset[i] = n0;
        } else {
            m = m / len;
            // Lengthening the offset keeps the ribbon's width through a bend: at a right angle the
            // dot product is 0.707, so the offset becomes 1.414 long.
            _stripOffset[i] = m * std::min(1.0f / std::max(Vec2::Dot(m, n0), 1e-4f), MITER_LIMIT);
        }
    }
}

void MeshBuilder::AddAreaBelow(std::span<const Vec2> top, float bottom, Color color) {
    PreparePath(top);
    int n = static_cast<int>(_clean.size());
    if (n < 2) return;
    // Offsets point to the left of the direction of travel; make them point up (screen y is down).
    float up = _clean[n - 1].x >= _clean[0].x ? -1.0f : 1.0f;
    float h = _feather * 0.5f;
    int rows = h > 0 ? 3 : 2; // fringe top, edge, bottom
    int first = static_cast<int>(_vertices.size());
    for (int i = 0; i < n; ++i) {
        Vec2 o = _stripOffset[i] * up;
        // With a feather of 1, a flat path at y = 100 gets its clear row at 99.5 and its solid row
        // at 100.5.
        Vec2 edge = _clean[i] - o * h;
        if (h > 0) PushVertex(_clean[i] + o * h, color.WithAlpha(0));
        PushVertex(edge, color);
        // Where the path dips below bottom, the column shrinks to zero height instead of turning
        // upside down.
        PushVertex({edge.x, std::max(bottom, edge.y)}, color);
    }
    for (int i = 0; i + 1 < n; ++i) {
        for (int r = 0; r + 1 < rows; ++r) {
            int a = first + i * rows + r, b = a + 1, c = a + rows, d = b + rows;
            PushTriangle(a, c, d);
            PushTriangle(a, d, b);
        }
    }
}

void MeshBuilder::AddStrip(std::span<const Vec2> points, float startWidth, float endWidth, Color startColor,
                           Color endColor, bool roundCaps) {
    PreparePath(points);
    int n = static_cast<int>(_clean.size());
    if (n == 0) return;
    if (n == 1) {
        if (roundCaps) AddCircle(_clean[0], startWidth * 0.5f, startColor);
        return;
    }
    float total = _stripLength[n - 1];

    float h = _feather * 0.5f;
    int rows = h > 0 ? 4 : 2;
    int first = static_cast<int>(_vertices.size());
    for (int i = 0; i < n; ++i) {
        // Points at lengths 0, 30 and 100 put the middle one at t = 0.3; widths 10 to 0 then give
        // it a half width of 3.5.
        float t = total > 0 ? _stripLength[i] / total : 0;
        float half = std::max(Lerp(startWidth, endWidth, t) * 0.5f, 0.0f);
        Color c = Color::Lerp(startColor, endColor, t);
        Vec2 p = _clean[i], o = _stripOffset[i];
        if (rows == 2) {
            PushVertex(p - o * half, c);
            PushVertex(p + o * half, c);
        } else {
            float solid = std::max(half - h, 0.0f);
            // A ribbon thinner than the fringe has no solid core left, so it dims instead: with
            // feather 1 and width 0.5, half is 0.25, h is 0.5 and the colour is faded by 0.5.
            Color core = half < h ? c.Faded(half / h) : c;
            PushVertex(p - o * (half + h), c.WithAlpha(0));
            PushVertex(p - o * solid, core);
            PushVertex(p + o * solid, core);
            PushVertex(p + o * (half + h), c.WithAlpha(0));
        }
    }
    for (int i = 0; i + 1 < n; ++i) {
        for (int r = 0; r + 1 < rows; ++r) {
            int a = first + i * rows + r, b = a + 1, c = a + rows, d = b + rows;
            PushTriangle(a, c, d);
            PushTriangle(a, d, b);
        }
    }

    if (roundCaps) {
        for (int end = 0; end < 2; ++end) {
            int i = end == 0 ? 0 : n - 1;
            float half = std::max((end == 0 ? startWidth : endWidth) * 0.5f, 0.0f);
            if (half <= 0) continue;
            Color c = end == 0 ? startColor : endColor;
            Vec2 axis = end == 0 ? (_clean[0] - _clean[1]).Normalized()
                                 : (_clean[n - 1] - _clean[n - 2]).Normalized();
            // The strip's rows run from -offset to +offset; the cap must start on the same side.
            Vec2 side = end == 0 ? -_stripOffset[0] : _stripOffset[n - 1];
            // A cap spans half a circle, so it takes half the segments, but at least 3 to still
            // look round when tiny.
            int segments = std::max(3, Segments(half) / 2);
            if (h > 0) {
                // Same radii and fading as the strip's end row, so no seam shows where the cap
                // joins it.
                float solid = std::max(half - h, 0.0f);
                PushFan(_clean[i], axis, side, solid, half + h, half < h ? c.Faded(half / h) : c, segments);
            } else {
                PushFan(_clean[i], axis, side, half, half, c, segments);
            }
        }
    }
}

} // namespace Engine
