/*
 * Prepares closed polygons for filling and outlining: it removes repeated points, tests for
 * convexity, moves edges in or out and cuts the inside into triangles. The sign of SignedArea ties
 * these together, since the convexity test, the offset and the ear clipping each multiply by it to
 * treat both windings alike. CleanPolygon leaves its result in the shared _clean buffer, while the
 * other methods work on the points they are given.
 */
#include "engine/render/mesh_builder.hpp"

#include "engine/render/mesh_geometry.hpp"

#include <algorithm>
#include <cmath>

// Polygon geometry: cleaning, winding, convexity, mitred offsets and ear-clipping triangulation.
namespace Engine {

using MeshGeometry::MITER_LIMIT;


void MeshBuilder::CleanPolygon(std::span<const Vec2> points) {
    _clean.clear();
    for (Vec2 p : points) {
        if (!_clean.empty() && (p - _clean.back()).LengthSquared() < 1e-8f) continue;
        _clean.push_back(p);
    }
    // Several trailing points may coincide with the first, hence the loop; the size check keeps
    // one point when all of them coincide.
    while (_clean.size() > 1 && (_clean.front() - _clean.back()).LengthSquared() < 1e-8f)
        _clean.pop_back();
}

float MeshBuilder::SignedArea(std::span<const Vec2> points) {
    float sum = 0;
    size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
        sum += Vec2::Cross(points[i], points[(i + 1) % n]);
    return sum * 0.5f;
}

bool MeshBuilder::IsConvex(std::span<const Vec2> points) {
    size_t n = points.size();
    float sign = SignedArea(points) >= 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
        // A corner turning against the winding is a dent. The small tolerance lets nearly straight
        // corners pass despite rounding. Only turns are tested, so the polygon must already be
        // simple.
        if (Vec2::Cross(b - a, c - b) * sign < -1e-4f) return false;
    }
    return true;
}

void MeshBuilder::OffsetPolygon(std::span<const Vec2> points, float distance, std::vector<Vec2>& out) {
    size_t n = points.size();
    // out must not be the storage behind points, because each corner still reads its neighbours'
    // original positions.
    out.resize(n);
    float sign = SignedArea(points) >= 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = points[(i + n - 1) % n], cur = points[i], next = points[(i + 1) % n];
        Vec2 e0 = (cur - prev).Normalized(), e1 = (next - cur).Normalized();
        // With positive area in y-down pixels, (e.y, -e.x) points out of the shape.
        Vec2 n0 = Vec2{e0.y, -e0.x} * sign, n1 = Vec2{e1.y, -e1.x} * sign;
        Vec2 m = n0 + n1;
        float len = m.Length();
        float scale = 1.0f;
        if (len < 1e-4f) {
            m = n0;
        } else {
            m = m / len;
            // Moving a corner further than its edges keeps the edges at the asked distance: a
            // square corner has scale 1.414, so distance 2 shifts it 2 px along both axes.
            scale = std::min(1.0f / std::max(Vec2::Dot(m, n0), 1e-4f), MITER_LIMIT);
        }
        out[i] = cur + m * (distance * scale);
    }
}

void MeshBuilder::Triangulate(std::span<const Vec2> points, std::vector<int>& triangles) {
    triangles.clear();
    int n = static_cast<int>(points.size());
    if (n < 3) return;
    float sign = SignedArea(points) >= 0 ? 1.0f : -1.0f;
    _earRing.resize(n);
    for (int i = 0; i < n; ++i)
        _earRing[i] = i;

    auto inside = [](Vec2 p, Vec2 a, Vec2 b, Vec2 c, float s) {
        // Strictly inside or on an edge of a triangle wound the polygon's way.
        return Vec2::Cross(b - a, p - a) * s >= 0 && Vec2::Cross(c - b, p - b) * s >= 0 &&
               Vec2::Cross(a - c, p - c) * s >= 0;
    };

    int k = 0;
    int misses = 0;
    while (_earRing.size() > 3) {
        int m = static_cast<int>(_earRing.size());
        k %= m;
        int ip = _earRing[(k + m - 1) % m], ic = _earRing[k], in = _earRing[(k + 1) % m];
        Vec2 a = points[ip], b = points[ic], c = points[in];
        // Dents and straight corners are not ears: the turn must go strictly the polygon's way.
        bool ear = Vec2::Cross(b - a, c - b) * sign > 0;
        for (int j = 0; ear && j < m; ++j) {
            int iq = _earRing[j];
            if (iq == ip || iq == ic || iq == in) continue;
            Vec2 q = points[iq];
            // A point repeated at a corner's position would count as inside and block a valid ear.
            if (q == a || q == b || q == c) continue;
            if (inside(q, a, b, c, sign)) ear = false;
        }
        // A polygon that is not simple may have no ear at all; clip anyway rather than spin.
        if (ear || misses >= m) {
            triangles.insert(triangles.end(), {ip, ic, in});
            // k stays put, as the next corner has just moved into its slot; the modulo above
            // handles the end of the ring.
            _earRing.erase(_earRing.begin() + k);
            misses = 0;
        } else {
            ++k;
            ++misses;
        }
    }
    // Each clip removes one point, so n points give n - 2 triangles: a pentagon clips two and this
    // adds the third.
    triangles.insert(triangles.end(), {_earRing[0], _earRing[1], _earRing[2]});
}

} // namespace Engine
