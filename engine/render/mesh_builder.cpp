/*
 * Builds triangle lists with soft edges for filled and outlined shapes. An Add method checks its
 * input, picks a segment count and describes the shape as a small struct whose Contour gives its
 * outline at any offset. FillShape and OutlineShape turn those rings into vertices and indices,
 * joining neighbouring rings with PushBand. Shapes are appended until Clear is called. The ring,
 * triangle and _clean buffers are scratch space shared by the methods, so their contents last only
 * until the next shape.
 */
#include "engine/render/mesh_builder.hpp"

#include "engine/render/mesh_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

using MeshGeometry::Perp;

// The largest gap, in pixels, allowed between a true arc and the chord that stands in for it.
constexpr float MAX_CHORD_ERROR = 0.2f;
constexpr float TWO_PI = 2.0f * PI;
constexpr float SNAPPED_CHORD = 2.5f; // pixels

} // namespace

// Each shape writes its contour pushed out by `d` pixels (negative: in), always with the same
// number of points, so rings at different offsets line up point for point.
struct MeshBuilder::CircleShape {
    Vec2 Center;
    float Radius;
    int Segments;

    float Inradius() const { return Radius; }
    void Contour(float d, std::vector<Vec2>& out) const {
        // An inset deeper than the radius collapses the ring onto the centre; a negative radius
        // would turn it inside out.
        float r = std::max(Radius + d, 0.0f);
        out.resize(Segments);
        for (int i = 0; i < Segments; ++i) {
            float a = TWO_PI * i / Segments;
            out[i] = {Center.x + std::cos(a) * r, Center.y + std::sin(a) * r};
        }
    }
};

struct MeshBuilder::CapsuleShape {
    Vec2 A, B;
    float Radius;
    int HalfSegments;
    Vec2 Axis; // unit, from A to B
    Vec2 Side;

    float Inradius() const { return Radius; }
    void Contour(float d, std::vector<Vec2>& out) const {
        float r = std::max(Radius + d, 0.0f);
        out.resize(2 * (HalfSegments + 1));
        int k = 0;
        // Half a turn around B, from -90 to 90 degrees off the axis, then half a turn around A.
        // The straight sides need no points of their own: they are the links between the two arcs.
        // With HalfSegments = 4 the ring has 10 points.
        for (int end = 0; end < 2; ++end) {
            Vec2 c = end == 0 ? B : A;
            float from = end == 0 ? -PI / 2 : PI / 2;
            for (int i = 0; i <= HalfSegments; ++i) {
                float a = from + PI * i / HalfSegments;
                out[k++] = c + (Axis * std::cos(a) + Side * std::sin(a)) * r;
            }
        }
    }
};

struct MeshBuilder::RoundedRectShape {
    float X, Y, W, H, Radius;
    int PerCorner; // 0 for sharp corners

    // An inset of this size uses up the shorter side, 5 for a 40 by 10 rectangle. Outlines at
    // least that thick are drawn as fills.
    float Inradius() const { return std::min(W, H) * 0.5f; }
    void Contour(float d, std::vector<Vec2>& out) const {
        // A sharp corner offsets along its mitre; a round one keeps its centre and changes radius
        // until the radius reaches zero, after which it is a sharp corner again.
        float r = PerCorner > 0 ? std::max(Radius + d, 0.0f) : 0.0f;
        // With X = 0 and Radius = 10, d = 2 gives r = 12 and left = 10, so the arc centre has not
        // moved. With d = -12, r is 0 and left = 12, a plain inset corner.
        float left = X - d + r, right = X + W + d - r;
        float top = Y - d + r, bottom = Y + H + d - r;
        // The order must match the start angles below: with y down, PI points left and PI * 1.5
        // points up, so the first arc belongs to the top left corner.
        const Vec2 centers[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        out.resize(4 * (PerCorner + 1));
        int k = 0;
        for (int c = 0; c < 4; ++c) {
            float from = PI + c * (PI / 2);
            for (int i = 0; i <= PerCorner; ++i) {
                float a = PerCorner > 0 ? from + (PI / 2) * i / PerCorner : from;
                // At radius zero the points of a corner coincide but are still written, which
                // keeps the ring the same length as its neighbours.
                out[k++] = r > 0 ? centers[c] + Vec2{std::cos(a), std::sin(a)} * r : centers[c];
            }
        }
    }
};

struct MeshBuilder::PolygonShape {
    // Refers to the caller's buffer, so that buffer must stay unchanged while the shape is drawn
    // and must not be the one Contour writes to.
    const std::vector<Vec2>& Points;

    float Inradius() const { return std::numeric_limits<float>::infinity(); }
    void Contour(float d, std::vector<Vec2>& out) const {
        if (d == 0) {
            out.assign(Points.begin(), Points.end());
        } else {
            OffsetPolygon(Points, d, out);
        }
    }
};

void MeshBuilder::Clear() {
    _vertices.clear();
    _indices.clear();
}

int MeshBuilder::SegmentsForRadius(float radius) {
    // Tiny, negative and NaN radii stop here, which keeps the acos argument below above 0.5.
    if (!(radius > MAX_CHORD_ERROR * 2)) return 8;
    // This is half the angle a chord may span, so a full turn needs PI / step chords. For a radius
    // of 10, acos(0.98) is about 0.2003, and PI / 0.2003 rounds up to 16.
    float step = std::acos(1.0f - MAX_CHORD_ERROR / radius);
    int n = static_cast<int>(std::ceil(PI / step));
    return std::clamp(n, 8, 256);
}

int MeshBuilder::Segments(float radius) const {
    int n = SegmentsForRadius(radius);
    if (!_snap) return n;
    // Snapped corners wobble by up to half a pixel; long chords turn that into visible facets,
    // while short ones follow the circle the way a drawn pixel circle does.
    int bySpacing = static_cast<int>(std::ceil(TWO_PI * std::max(radius, 0.0f) / SNAPPED_CHORD));
    // The smooth count n is the lower bound. For a radius of 10, 62.8 / 2.5 rounds up to 26, which
    // beats 16. n is at most 256, so the bounds of the clamp cannot cross.
    return std::clamp(bySpacing, n, 512);
}

int MeshBuilder::PushVertex(Vec2 p, Color c) {
    // Rounding waits until here so that contour offsets are worked out in fractions of a pixel.
    if (_snap) p = {std::round(p.x), std::round(p.y)};
    _vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, SDL_Color{c.r, c.g, c.b, c.a}, SDL_FPoint{0, 0}});
    return static_cast<int>(_vertices.size()) - 1;
}

void MeshBuilder::PushTriangle(int a, int b, int c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
}

// Fills the space between two closed rings with two triangles per side, blending from ca to cb
// across it. Both rings must have the same number of points, because point i of one is joined to
// point i of the other. The modulo closes the loop from the last point to the first.
void MeshBuilder::PushBand(const std::vector<Vec2>& ringA, Color ca, const std::vector<Vec2>& ringB,
                           Color cb) {
    int n = static_cast<int>(ringA.size());
    int a0 = static_cast<int>(_vertices.size());
    for (Vec2 p : ringA)
        PushVertex(p, ca);
    int b0 = static_cast<int>(_vertices.size());
    for (Vec2 p : ringB)
        PushVertex(p, cb);
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        PushTriangle(a0 + i, a0 + j, b0 + j);
        PushTriangle(a0 + i, b0 + j, b0 + i);
    }
}

// Triangles are chosen on the contour without offset and then used on the inset ring, which works
// because both have the same points in the same order. With a feather of 1 the solid part stops
// 0.5 pixels inside the edge, and a band fades to clear 0.5 pixels outside it, so the true edge
// sits at half opacity.
template <class Shape> void MeshBuilder::FillShape(const Shape& shape, Topology topology, Color color) {
    shape.Contour(0, _base);
    int n = static_cast<int>(_base.size());
    if (n < 3) return;

    _triangles.clear();
    switch (topology) {
    case Topology::CentreFan:
        // Index n is the centre vertex added below. Thin slivers from one corner would cost the
        // software rasteriser their whole bounding boxes; wedges from the middle are compact.
        for (int i = 0; i < n; ++i) {
            _triangles.insert(_triangles.end(), {n, i, (i + 1) % n});
        }
        break;
    case Topology::FirstFan:
        for (int i = 1; i + 1 < n; ++i) {
            _triangles.insert(_triangles.end(), {0, i, i + 1});
        }
        break;
    case Topology::Triangulated:
        Triangulate(_base, _triangles);
        break;
    case Topology::Sector: {
        // Outer arc forwards, then inner arc backwards: quads pair point i with point n-1-i.
        int arc = n / 2;
        // With 6 points, 0 to 2 are the outer arc and 3 to 5 the inner one. The first step joins 0
        // and 1 to 4 and 5.
        for (int i = 0; i + 1 < arc; ++i) {
            int oi = i, oj = i + 1, ii = n - 1 - i, ij = n - 2 - i;
            _triangles.insert(_triangles.end(), {oi, oj, ij, oi, ij, ii});
        }
        break;
    }
    }

    float h = _feather * 0.5f;
    const std::vector<Vec2>* solid = &_base;
    if (h > 0) {
        shape.Contour(-h, _ringA);
        solid = &_ringA;
    }
    int first = static_cast<int>(_vertices.size());
    for (Vec2 p : *solid)
        PushVertex(p, color);
    if (topology == Topology::CentreFan) {
        // The average of the points lies inside a convex contour, so the wedges cover it exactly.
        // It must be pushed right after the ring, since the fan refers to it as index n.
        Vec2 centre;
        for (Vec2 p : *solid)
            centre += p;
        PushVertex(centre / static_cast<float>(n), color);
    }
    // The triangle indices count from the start of this contour, so they are shifted past the
    // vertices already in the mesh.
    for (int index : _triangles)
        _indices.push_back(first + index);

    if (h > 0) {
        shape.Contour(h, _ringB);
        PushBand(_ringA, color, _ringB, color.WithAlpha(0));
    }
}

// Draws the band from the edge inwards by thickness, so the outline does not widen the shape
// beyond its soft fringe.
template <class Shape> void MeshBuilder::OutlineShape(const Shape& shape, float thickness, Color color) {
    if (!(thickness > 0)) return;
    float h = _feather * 0.5f;
    if (h <= 0) {
        shape.Contour(0, _ringA);
        shape.Contour(-thickness, _ringB);
        if (_ringA.size() >= 3) PushBand(_ringA, color, _ringB, color);
        return;
    }
    Color clear = color.WithAlpha(0);
    shape.Contour(h, _ringA);
    if (_ringA.size() < 3) return;
    // With a feather of 1, h is 0.5. A thickness of 0.4 gives a ridge at 40% of the colour's
    // opacity, 0.2 pixels inside the edge, fading out to 0.5 outside and 0.9 inside.
    if (thickness < 2 * h) {
        // Too thin for a solid core: a single faint ridge along the middle of the band.
        Color faint = color.Faded(thickness / (2 * h));
        shape.Contour(-thickness * 0.5f, _ringB);
        shape.Contour(-thickness - h, _ringC);
        PushBand(_ringA, clear, _ringB, faint);
        PushBand(_ringB, faint, _ringC, clear);
        return;
    }
    // For a thickness of 3 and h = 0.5 the rings sit at 0.5, -0.5, -2.5 and -3.5: a solid core of
    // 2 pixels between two fringes of 1 pixel each.
    shape.Contour(-h, _ringB);
    shape.Contour(-thickness + h, _ringC);
    shape.Contour(-thickness - h, _ringD);
    PushBand(_ringA, clear, _ringB, color);
    PushBand(_ringB, color, _ringC, color);
    PushBand(_ringC, color, _ringD, clear);
}

// On a whole-pixel grid a fringe can only become a half-transparent row around the edge; square
// edges gain nothing from it, so snapped rectangles go without.
class MeshBuilder::SquareEdges {
public:
    explicit SquareEdges(MeshBuilder& m) : _m(m), _saved(m._feather) {
        if (m._snap) m._feather = 0;
    }
    // Restoring in the destructor also covers the early return in AddRectOutline, so later shapes
    // get their fringe back.
    ~SquareEdges() { _m._feather = _saved; }

private:
    MeshBuilder& _m;
    float _saved;
};

void MeshBuilder::AddRect(float x, float y, float w, float h, Color color) {
    // Written in this form so that NaN sizes are rejected as well.
    if (!(w > 0 && h > 0)) return;
    SquareEdges square(*this);
    FillShape(RoundedRectShape{x, y, w, h, 0, 0}, Topology::CentreFan, color);
}

void MeshBuilder::AddRectOutline(float x, float y, float w, float h, float thickness, Color color) {
    if (!(w > 0 && h > 0)) return;
    SquareEdges square(*this);
    RoundedRectShape shape{x, y, w, h, 0, 0};
    // The inner edge would meet or cross itself at this thickness, so nothing is left open in the
    // middle.
    if (thickness >= shape.Inradius()) return FillShape(shape, Topology::CentreFan, color);
    OutlineShape(shape, thickness, color);
}

void MeshBuilder::AddRoundedRect(float x, float y, float w, float h, float radius, Color color) {
    if (!(w > 0 && h > 0)) return;
    // Larger radii would make neighbouring corners overlap: for a 40 by 10 rectangle, 8 becomes 5.
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    // A quarter of the circle's segments, rounded up: 26 gives 7 per corner.
    int perCorner = radius > 0 ? std::max(2, (Segments(radius) + 3) / 4) : 0;
    FillShape(RoundedRectShape{x, y, w, h, radius, perCorner}, Topology::CentreFan, color);
}

void MeshBuilder::AddRoundedRectOutline(float x, float y, float w, float h, float radius, float thickness,
                                        Color color) {
    if (!(w > 0 && h > 0)) return;
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    int perCorner = radius > 0 ? std::max(2, (Segments(radius) + 3) / 4) : 0;
    RoundedRectShape shape{x, y, w, h, radius, perCorner};
    if (thickness >= shape.Inradius()) return FillShape(shape, Topology::CentreFan, color);
    OutlineShape(shape, thickness, color);
}

void MeshBuilder::AddVerticalGradient(float x, float y, float w, float h, Color top, Color bottom) {
    if (!(w > 0 && h > 0)) return;
    // The corners are pushed directly, without a fringe, and the renderer blends the colours
    // between the top and bottom pairs.
    int a = PushVertex({x, y}, top);
    int b = PushVertex({x + w, y}, top);
    int c = PushVertex({x + w, y + h}, bottom);
    int d = PushVertex({x, y + h}, bottom);
    PushTriangle(a, b, c);
    PushTriangle(a, c, d);
}

void MeshBuilder::AddCircle(Vec2 center, float radius, Color color) {
    if (!(radius > 0)) return;
    FillShape(CircleShape{center, radius, Segments(radius)}, Topology::CentreFan, color);
}

void MeshBuilder::AddCircleOutline(Vec2 center, float radius, float thickness, Color color) {
    if (!(radius > 0)) return;
    CircleShape shape{center, radius, Segments(radius)};
    if (thickness >= radius) return FillShape(shape, Topology::CentreFan, color);
    OutlineShape(shape, thickness, color);
}

namespace {

bool MakeCapsuleAxis(Vec2 a, Vec2 b, Vec2& axis) {
    Vec2 d = b - a;
    float len = d.Length();
    // Dividing by such a short length would give an unreliable direction. The callers then draw a
    // circle at the midpoint, so a line of no length still shows as a round dot.
    if (len < 1e-4f) return false;
    axis = d / len;
    return true;
}

} // namespace

void MeshBuilder::AddCapsule(Vec2 a, Vec2 b, float radius, Color color) {
    if (!(radius > 0)) return;
    Vec2 axis;
    if (!MakeCapsuleAxis(a, b, axis)) return AddCircle((a + b) * 0.5f, radius, color);
    int half = std::max(4, Segments(radius) / 2);
    FillShape(CapsuleShape{a, b, radius, half, axis, Perp(axis)}, Topology::CentreFan, color);
}

void MeshBuilder::AddCapsuleOutline(Vec2 a, Vec2 b, float radius, float thickness, Color color) {
    if (!(radius > 0)) return;
    Vec2 axis;
    if (!MakeCapsuleAxis(a, b, axis)) return AddCircleOutline((a + b) * 0.5f, radius, thickness, color);
    int half = std::max(4, Segments(radius) / 2);
    CapsuleShape shape{a, b, radius, half, axis, Perp(axis)};
    if (thickness >= radius) return FillShape(shape, Topology::CentreFan, color);
    OutlineShape(shape, thickness, color);
}

void MeshBuilder::AddPolygon(std::span<const Vec2> points, Color color) {
    CleanPolygon(points);
    // Too few points or almost no area leaves nothing to fill, so the call draws nothing.
    if (_clean.size() < 3 || std::abs(SignedArea(_clean)) < 1e-6f) return;
    // The average point of a concave outline may lie outside it, so the centre fan is kept for
    // convex ones.
    FillShape(PolygonShape{_clean}, IsConvex(_clean) ? Topology::CentreFan : Topology::Triangulated, color);
}

void MeshBuilder::AddPolygonOutline(std::span<const Vec2> points, float thickness, Color color) {
    CleanPolygon(points);
    if (_clean.size() < 3 || std::abs(SignedArea(_clean)) < 1e-6f) return;
    OutlineShape(PolygonShape{_clean}, thickness, color);
}

void MeshBuilder::AddRingSector(Vec2 center, float innerRadius, float outerRadius, float startDegrees,
                                float sweepDegrees, Color color) {
    innerRadius = std::max(innerRadius, 0.0f);
    if (!(outerRadius > innerRadius) || sweepDegrees == 0) return;
    // A full turn has no start or end edge. Drawn as a sector, its two ends would meet and their
    // fringes would show as a seam.
    if (std::abs(sweepDegrees) >= 360.0f) {
        if (innerRadius <= 0) return AddCircle(center, outerRadius, color);
        return AddCircleOutline(center, outerRadius, outerRadius - innerRadius, color);
    }
    float start = startDegrees * DEG_TO_RAD, sweep = sweepDegrees * DEG_TO_RAD;
    // The sector gets its share of a full circle's segments: 90 degrees out of 16 gives 4.
    int segments =
        std::max(2, static_cast<int>(std::ceil(Segments(outerRadius) * std::abs(sweepDegrees) / 360.0f)));
    // Borrows the polygon buffer but does not run CleanPolygon, because the topologies below
    // depend on the exact number and order of these points.
    _clean.clear();
    bool pie = innerRadius <= 0;
    if (pie) _clean.push_back(center);
    for (int i = 0; i <= segments; ++i) {
        float a = start + sweep * i / segments;
        _clean.push_back(center + Vec2{std::cos(a), std::sin(a)} * outerRadius);
    }
    if (!pie) {
        // Going back along the inner arc makes one closed outline and gives Topology::Sector its
        // pairing. With 4 segments, points 0 to 4 are outer and 5 to 9 inner, and 0 and 9 share
        // the start angle.
        for (int i = segments; i >= 0; --i) {
            float a = start + sweep * i / segments;
            _clean.push_back(center + Vec2{std::cos(a), std::sin(a)} * innerRadius);
        }
    }
    // A pie is star-shaped around its centre (point 0), so a fan from there covers it.
    FillShape(PolygonShape{_clean}, pie ? Topology::FirstFan : Topology::Sector, color);
}

} // namespace Engine
