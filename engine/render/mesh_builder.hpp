#pragma once

#include "engine/core/math.hpp"
#include "engine/render/color.hpp"

#include <SDL.h>

#include <span>
#include <vector>

namespace Engine {

// Turns shapes into triangles for SDL_RenderGeometry, in pixel coordinates (y down).
//
// Shapes are appended to one vertex/index list until Clear(), so a caller can batch several shapes
// into one draw call. All scratch storage is kept between calls: once warmed up, building the same
// shapes again allocates nothing.
//
// Soft edges: SDL geometry has no anti-aliasing, so every edge can carry a fringe of `feather`
// pixels centred on it whose alpha falls to zero outwards. With a 1 px fringe, and a rasteriser that
// samples pixel centres, edges on whole pixel coordinates stay crisp while slanted or curved edges
// lose their stair steps.
//
// Outlines lie inside the shape's edge: Fill + Outline of the same shape covers exactly the
// shape, so adding an outline never changes an object's size.
class MeshBuilder {
public:
    // Fringe width in pixels; 0 gives hard edges.
    void SetFeather(float pixels) { _feather = pixels < 0 ? 0 : pixels; }
    float Feather() const { return _feather; }

    // Rounds every vertex to whole pixels, for SDL's software rasteriser, which truncates them
    // anyway (rounding keeps shapes centred). Snapped rectangles skip the fringe, which could
    // only blur their square edges.
    void SetPixelSnap(bool snap) { _snap = snap; }
    bool PixelSnap() const { return _snap; }

    void Clear();
    bool Empty() const { return _indices.empty(); }
    const std::vector<SDL_Vertex>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }

    void AddRect(float x, float y, float w, float h, Color color);
    void AddRectOutline(float x, float y, float w, float h, float thickness, Color color);
    // radius is clamped to half the shorter side.
    void AddRoundedRect(float x, float y, float w, float h, float radius, Color color);
    void AddRoundedRectOutline(float x, float y, float w, float h, float radius, float thickness,
                               Color color);
    // Hard-edged, for backdrops (sky) that fill the screen.
    void AddVerticalGradient(float x, float y, float w, float h, Color top, Color bottom);

    void AddCircle(Vec2 center, float radius, Color color);
    void AddCircleOutline(Vec2 center, float radius, float thickness, Color color);
    // The stadium around segment a-b; a == b gives a circle.
    void AddCapsule(Vec2 a, Vec2 b, float radius, Color color);
    void AddCapsuleOutline(Vec2 a, Vec2 b, float radius, float thickness, Color color);

    // Any simple polygon, either winding; convex ones take a cheaper path. Repeated points and a
    // closing point equal to the first are ignored.
    void AddPolygon(std::span<const Vec2> points, Color color);
    void AddPolygonOutline(std::span<const Vec2> points, float thickness, Color color);

    // Angles in degrees, 0 = +x, growing clockwise on screen (y is down); a negative sweep goes the
    // other way. innerRadius 0 gives a pie slice; |sweep| >= 360 a full disc or ring.
    void AddRingSector(Vec2 center, float innerRadius, float outerRadius, float startDegrees,
                       float sweepDegrees, Color color);

    // A ribbon along an open path whose width and colour go from the first point to the last
    // (by length along the path). Round caps suit lines; trails use none so the tail tapers.
    void AddStrip(std::span<const Vec2> points, float startWidth, float endWidth, Color startColor,
                  Color endColor, bool roundCaps);

    // The area between a path and the horizontal line y = bottom, e.g. hills and ground. The path
    // should run one way in x. Built from thin columns, which suits the software rasteriser far
    // better than one big polygon; only the path gets a fringe.
    void AddAreaBelow(std::span<const Vec2> top, float bottom, Color color);

    // Segments for a full circle of this radius so that no chord strays more than a fifth of a
    // pixel from the true curve.
    static int SegmentsForRadius(float radius);

    // SegmentsForRadius, or more when snapping so that snapped corners stay close together.
    int Segments(float radius) const;

    // Triangles (as index triples into points) covering a simple polygon by ear clipping. Exposed
    // so the triangulation can be checked on its own.
    void Triangulate(std::span<const Vec2> points, std::vector<int>& triangles);

private:
    struct CircleShape;
    struct CapsuleShape;
    struct RoundedRectShape;
    struct PolygonShape;
    class SquareEdges;

    // How the inside of a contour is cut into triangles: wedges around the centroid (convex
    // shapes), a fan from point 0 (pie slices, whose point 0 is the centre), ear clipping, or the
    // quads between the two arcs of a ring sector.
    enum class Topology { CentreFan, FirstFan, Triangulated, Sector };

    template <class Shape> void FillShape(const Shape& shape, Topology topology, Color color);
    template <class Shape> void OutlineShape(const Shape& shape, float thickness, Color color);

    // Keeps the points that make a usable polygon: no repeats, no closing duplicate.
    void CleanPolygon(std::span<const Vec2> points);
    static bool IsConvex(std::span<const Vec2> points);
    static float SignedArea(std::span<const Vec2> points);
    // Mitred offset of a closed polygon; positive distance moves outwards whatever the winding.
    static void OffsetPolygon(std::span<const Vec2> points, float distance, std::vector<Vec2>& out);

    // Deduplicated points in _clean, length along the path in _stripLength and mitred unit
    // normals (to the left of the direction of travel) in _stripOffset.
    void PreparePath(std::span<const Vec2> points);

    int PushVertex(Vec2 p, Color c);
    void PushTriangle(int a, int b, int c);
    // Quads between two closed rings of equal length, first ring at colour ca, second at cb.
    void PushBand(const std::vector<Vec2>& ringA, Color ca, const std::vector<Vec2>& ringB, Color cb);
    void PushFan(Vec2 center, Vec2 axis, Vec2 side, float solidRadius, float outerRadius, Color color,
                 int segments);

    float _feather = 1.0f;
    bool _snap = false;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;

    std::vector<Vec2> _clean;
    std::vector<Vec2> _base;
    std::vector<Vec2> _ringA;
    std::vector<Vec2> _ringB;
    std::vector<Vec2> _ringC;
    std::vector<Vec2> _ringD;
    std::vector<int> _triangles;
    std::vector<int> _earRing;
    std::vector<float> _stripLength;
    std::vector<Vec2> _stripOffset;
};

} // namespace Engine
