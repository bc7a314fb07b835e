/*
 * Tests the geometry without a renderer, mainly by comparing areas. Triangulations must add up to
 * the signed area of their polygon, and filled meshes, weighted by vertex alpha, to the area of
 * the ideal shape. Further tests check that rebuilding keeps the same storage and that circles get
 * enough segments for their radius.
 */
#include "engine/render/mesh_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

// Sums the cross products of neighbouring points, with the modulo joining the last point to the
// first. The sign tells the winding: the square (0,0), (2,0), (2,2), (0,2) gives 8 / 2 = 4, and
// the same points reversed give -4.
float Area(const std::vector<Vec2>& p) {
    float sum = 0;
    for (size_t i = 0; i < p.size(); ++i)
        sum += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
    return sum * 0.5f;
}

// Alternates between the outer and inner radius in steps of half a spike, so 7 spikes give 14
// points, with an inward corner at each inner one.
std::vector<Vec2> Star(int spikes, float outer, float inner) {
    std::vector<Vec2> p;
    for (int i = 0; i < 2 * spikes; ++i) {
        float a = PI * i / spikes;
        float r = i % 2 ? inner : outer;
        p.push_back({100 + std::cos(a) * r, 100 + std::sin(a) * r});
    }
    return p;
}

TEST(MeshBuilderTriangulate, CoversConcavePolygonsExactlyInEitherWinding) {
    struct Case {
        const char* Name;
        std::vector<Vec2> Points;
    };
    const Case cases[] = {
        {"U", {{0, 0}, {90, 0}, {90, 60}, {60, 60}, {60, 20}, {30, 20}, {30, 60}, {0, 60}}},
        {"L", {{0, 0}, {20, 0}, {20, 40}, {60, 40}, {60, 60}, {0, 60}}},
        {"star", Star(7, 80, 30)},
        {"comb",
         {{0, 0},
          {100, 0},
          {100, 50},
          {90, 50},
          {90, 10},
          {70, 10},
          {70, 50},
          {60, 50},
          {60, 10},
          {40, 10},
          {40, 50},
          {30, 50},
          {30, 10},
          {10, 10},
          {10, 50},
          {0, 50}}},
        {"spear head", {{0, -6}, {10, -5}, {30, 0}, {10, 5}, {0, 6}, {4, 0}}},
    };
    MeshBuilder mesh;
    std::vector<int> triangles;
    for (const Case& k : cases) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(k.Name) + (reversed ? " reversed" : ""));
            std::vector<Vec2> p = k.Points;
            if (reversed) std::reverse(p.begin(), p.end());
            // The index vector is reused across cases, so the size check below also requires that
            // old triangles are replaced and not added to.
            mesh.Triangulate(p, triangles);
            // A simple polygon of n points splits into n - 2 triangles: the U has 8 points, hence
            // 6 triangles and 18 indices.
            ASSERT_EQ(triangles.size(), 3 * (p.size() - 2));
            float polygonArea = Area(p);
            float covered = 0;
            for (size_t t = 0; t < triangles.size(); t += 3) {
                std::vector<Vec2> tri{p[triangles[t]], p[triangles[t + 1]], p[triangles[t + 2]]};
                float a = Area(tri);
                // Every triangle keeps the polygon's winding: none is folded over.
                EXPECT_GE(a * polygonArea, 0) << "triangle " << t / 3;
                covered += a;
            }
            // The triangle areas are summed with their sign, so a missing or extra piece shifts
            // the total. The margin scales with the polygon and covers only float rounding.
            EXPECT_NEAR(covered, polygonArea, std::abs(polygonArea) * 1e-4f);
        }
    }
}

TEST(MeshBuilderTriangulate, SelfCrossingInputStillEnds) {
    // Not a simple polygon; the result is meaningless but it must terminate with n - 2 triangles.
    std::vector<Vec2> bowtie{{0, 0}, {50, 50}, {50, 0}, {0, 50}};
    MeshBuilder mesh;
    std::vector<int> triangles;
    mesh.Triangulate(bowtie, triangles);
    EXPECT_EQ(triangles.size(), 6u);
}

TEST(MeshBuilderFill, SolidAreaMatchesTheShapeWithAndWithoutFringe) {
    // Opaque triangles plus half of every fringe quad should add up to the true area.
    auto solidArea = [](const MeshBuilder& m) {
        const auto& v = m.Vertices();
        const auto& idx = m.Indices();
        double area = 0;
        for (size_t t = 0; t < idx.size(); t += 3) {
            const SDL_Vertex &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
            // Alpha varies linearly over a triangle, so its average at the corners weights the
            // whole area. A fringe quad going from opaque to clear splits into triangles weighted
            // 2/3 and 1/3, which together count as half the quad.
            double w = (a.color.a + b.color.a + c.color.a) / (3.0 * 255.0);
            double cross = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                           (b.position.y - a.position.y) * (c.position.x - a.position.x);
            area += std::abs(cross) * 0.5 * w;
        }
        return area;
    };
    for (float feather : {0.0f, 1.0f}) {
        SCOPED_TRACE(feather);
        MeshBuilder m;
        m.SetFeather(feather);
        m.AddCircle({0, 0}, 40, {255, 255, 255});
        EXPECT_NEAR(solidArea(m), PI * 40 * 40, PI * 40 * 40 * 0.01);
        m.Clear();
        m.AddCapsule({0, 0}, {100, 0}, 10, {255, 255, 255});
        // Two half discs of radius 10 add up to PI * 100, and the body between them is 100 * 20 =
        // 2000.
        EXPECT_NEAR(solidArea(m), PI * 100 + 2000, 30);
        m.Clear();
        m.AddRoundedRectOutline(0, 0, 100, 60, 0, 4, {255, 255, 255});
        // The outline lies inside the rectangle, so 4 pixels go from each side: 6000 - 92 * 52 =
        // 1216.
        EXPECT_NEAR(solidArea(m), 100 * 60 - 92 * 52, 8);
    }
}

TEST(MeshBuilderFill, WarmBuildsReuseTheirStorage) {
    MeshBuilder m;
    std::vector<Vec2> u{{0, 0}, {90, 0}, {90, 60}, {60, 60}, {60, 20}, {30, 20}, {30, 60}, {0, 60}};
    auto build = [&] {
        m.Clear();
        m.AddPolygon(u, {1, 2, 3});
        m.AddRoundedRectOutline(0, 0, 100, 50, 12, 3, {1, 2, 3});
        std::vector<Vec2> path{{0, 0}, {10, 5}, {20, 0}};
        m.AddStrip(path, 2, 8, {1, 2, 3}, {1, 2, 3, 0}, true);
    };
    build();
    // The first build may grow the buffers. If the second ends at the same addresses, clearing
    // kept the memory and nothing was reallocated.
    const SDL_Vertex* vertices = m.Vertices().data();
    const int* indices = m.Indices().data();
    size_t count = m.Indices().size();
    build();
    EXPECT_EQ(m.Indices().size(), count);
    EXPECT_EQ(m.Vertices().data(), vertices);
    EXPECT_EQ(m.Indices().data(), indices);
}

TEST(MeshBuilderFill, SegmentCountFollowsRadius) {
    EXPECT_EQ(MeshBuilder::SegmentsForRadius(0), 8);
    EXPECT_EQ(MeshBuilder::SegmentsForRadius(-3), 8);
    int previous = 0;
    for (float r : {2.0f, 8.0f, 32.0f, 128.0f}) {
        int n = MeshBuilder::SegmentsForRadius(r);
        EXPECT_GE(n, previous);
        // Chord sagitta within the fifth of a pixel promised.
        EXPECT_LE(r * (1 - std::cos(PI / n)), 0.2f + 1e-4f) << r;
        previous = n;
    }
    // Keeping the same precision at this radius would take thousands of segments, so the upper
    // limit wins over it here.
    EXPECT_LE(MeshBuilder::SegmentsForRadius(1e6f), 256);
}

} // namespace
