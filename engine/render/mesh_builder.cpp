#include "engine/render/mesh_builder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// Sharper corners than about 29 degrees get their mitre cut short so the offset point stays near.
constexpr float MITER_LIMIT = 4.0f;
constexpr float MAX_CHORD_ERROR = 0.2f;
constexpr float TWO_PI = 2.0f * PI;
constexpr float SNAPPED_CHORD = 2.5f; // pixels

Vec2 Perp(Vec2 v) {
    return {-v.y, v.x};
}

} // namespace

// Each shape writes its contour pushed out by `d` pixels (negative: in), always with the same
// number of points, so rings at different offsets line up point for point.
struct MeshBuilder::CircleShape {
    Vec2 Center;
    float Radius;
    int Segments;

    float Inradius() const { return Radius; }
    void Contour(float d, std::vector<Vec2>& out) const {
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

    float Inradius() const { return std::min(W, H) * 0.5f; }
    void Contour(float d, std::vector<Vec2>& out) const {
        // A sharp corner offsets along its mitre; a round one keeps its centre and changes radius
        // until the radius reaches zero, after which it is a sharp corner again.
        float r = PerCorner > 0 ? std::max(Radius + d, 0.0f) : 0.0f;
        float left = X - d + r, right = X + W + d - r;
        float top = Y - d + r, bottom = Y + H + d - r;
        const Vec2 centers[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        out.resize(4 * (PerCorner + 1));
        int k = 0;
        for (int c = 0; c < 4; ++c) {
            float from = PI + c * (PI / 2);
            for (int i = 0; i <= PerCorner; ++i) {
                float a = PerCorner > 0 ? from + (PI / 2) * i / PerCorner : from;
                out[k++] = r > 0 ? centers[c] + Vec2{std::cos(a), std::sin(a)} * r : centers[c];
            }
        }
    }
};

struct MeshBuilder::PolygonShape {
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
    if (!(radius > MAX_CHORD_ERROR * 2)) return 8;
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
    return std::clamp(bySpacing, n, 512);
}

int MeshBuilder::PushVertex(Vec2 p, Color c) {
    if (_snap) p = {std::round(p.x), std::round(p.y)};
    _vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, SDL_Color{c.r, c.g, c.b, c.a}, SDL_FPoint{0, 0}});
    return static_cast<int>(_vertices.size()) - 1;
}

void MeshBuilder::PushTriangle(int a, int b, int c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
}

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
        Vec2 centre;
        for (Vec2 p : *solid)
            centre += p;
        PushVertex(centre / static_cast<float>(n), color);
    }
    for (int index : _triangles)
        _indices.push_back(first + index);

    if (h > 0) {
        shape.Contour(h, _ringB);
        PushBand(_ringA, color, _ringB, color.WithAlpha(0));
    }
}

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
    if (thickness < 2 * h) {
        // Too thin for a solid core: a single faint ridge along the middle of the band.
        Color faint = color.Faded(thickness / (2 * h));
        shape.Contour(-thickness * 0.5f, _ringB);
        shape.Contour(-thickness - h, _ringC);
        PushBand(_ringA, clear, _ringB, faint);
        PushBand(_ringB, faint, _ringC, clear);
        return;
    }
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
    ~SquareEdges() { _m._feather = _saved; }

private:
    MeshBuilder& _m;
    float _saved;
};

void MeshBuilder::AddRect(float x, float y, float w, float h, Color color) {
    if (!(w > 0 && h > 0)) return;
    SquareEdges square(*this);
    FillShape(RoundedRectShape{x, y, w, h, 0, 0}, Topology::CentreFan, color);
}

void MeshBuilder::AddRectOutline(float x, float y, float w, float h, float thickness, Color color) {
    if (!(w > 0 && h > 0)) return;
    SquareEdges square(*this);
    RoundedRectShape shape{x, y, w, h, 0, 0};
    if (thickness >= shape.Inradius()) return FillShape(shape, Topology::CentreFan, color);
    OutlineShape(shape, thickness, color);
}

void MeshBuilder::AddRoundedRect(float x, float y, float w, float h, float radius, Color color) {
    if (!(w > 0 && h > 0)) return;
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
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

void MeshBuilder::CleanPolygon(std::span<const Vec2> points) {
    _clean.clear();
    for (Vec2 p : points) {
        if (!_clean.empty() && (p - _clean.back()).LengthSquared() < 1e-8f) continue;
        _clean.push_back(p);
    }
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
        if (Vec2::Cross(b - a, c - b) * sign < -1e-4f) return false;
    }
    return true;
}

void MeshBuilder::OffsetPolygon(std::span<const Vec2> points, float distance, std::vector<Vec2>& out) {
    size_t n = points.size();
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
        bool ear = Vec2::Cross(b - a, c - b) * sign > 0;
        for (int j = 0; ear && j < m; ++j) {
            int iq = _earRing[j];
            if (iq == ip || iq == ic || iq == in) continue;
            Vec2 q = points[iq];
            if (q == a || q == b || q == c) continue;
            if (inside(q, a, b, c, sign)) ear = false;
        }
        // A polygon that is not simple may have no ear at all; clip anyway rather than spin.
        if (ear || misses >= m) {
            triangles.insert(triangles.end(), {ip, ic, in});
            _earRing.erase(_earRing.begin() + k);
            misses = 0;
        } else {
            ++k;
            ++misses;
        }
    }
    triangles.insert(triangles.end(), {_earRing[0], _earRing[1], _earRing[2]});
}

void MeshBuilder::AddPolygon(std::span<const Vec2> points, Color color) {
    CleanPolygon(points);
    if (_clean.size() < 3 || std::abs(SignedArea(_clean)) < 1e-6f) return;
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
    if (std::abs(sweepDegrees) >= 360.0f) {
        if (innerRadius <= 0) return AddCircle(center, outerRadius, color);
        return AddCircleOutline(center, outerRadius, outerRadius - innerRadius, color);
    }
    float start = startDegrees * DEG_TO_RAD, sweep = sweepDegrees * DEG_TO_RAD;
    int segments =
        std::max(2, static_cast<int>(std::ceil(Segments(outerRadius) * std::abs(sweepDegrees) / 360.0f)));
    _clean.clear();
    bool pie = innerRadius <= 0;
    if (pie) _clean.push_back(center);
    for (int i = 0; i <= segments; ++i) {
        float a = start + sweep * i / segments;
        _clean.push_back(center + Vec2{std::cos(a), std::sin(a)} * outerRadius);
    }
    if (!pie) {
        for (int i = segments; i >= 0; --i) {
            float a = start + sweep * i / segments;
            _clean.push_back(center + Vec2{std::cos(a), std::sin(a)} * innerRadius);
        }
    }
    // A pie is star-shaped around its centre (point 0), so a fan from there covers it.
    FillShape(PolygonShape{_clean}, pie ? Topology::FirstFan : Topology::Sector, color);
}

void MeshBuilder::PushFan(Vec2 center, Vec2 axis, Vec2 side, float solidRadius, float outerRadius,
                          Color color, int segments) {
    // Half disc from +side through +axis to -side; the end points are exact so they meet the strip.
    auto dir = [&](int i) {
        if (i == 0) return side;
        if (i == segments) return -side;
        float a = PI * i / segments;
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
        if (len < 1e-4f) {
            _stripOffset[i] = n0;
        } else {
            m = m / len;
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
        Vec2 edge = _clean[i] - o * h;
        if (h > 0) PushVertex(_clean[i] + o * h, color.WithAlpha(0));
        PushVertex(edge, color);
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
        float t = total > 0 ? _stripLength[i] / total : 0;
        float half = std::max(Lerp(startWidth, endWidth, t) * 0.5f, 0.0f);
        Color c = Color::Lerp(startColor, endColor, t);
        Vec2 p = _clean[i], o = _stripOffset[i];
        if (rows == 2) {
            PushVertex(p - o * half, c);
            PushVertex(p + o * half, c);
        } else {
            float solid = std::max(half - h, 0.0f);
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
            int segments = std::max(3, Segments(half) / 2);
            if (h > 0) {
                float solid = std::max(half - h, 0.0f);
                PushFan(_clean[i], axis, side, solid, half + h, half < h ? c.Faded(half / h) : c, segments);
            } else {
                PushFan(_clean[i], axis, side, half, half, c, segments);
            }
        }
    }
}

} // namespace Engine
