/*
 * Draws shapes, text, clips and alpha through a Canvas into a 200 by 100 offscreen target and
 * checks the pixels that come out. The fixture builds and clears a target before each test; the
 * test draws, and the pixel helpers flush the canvas before they read the surface memory. Shape
 * checks probe single pixels a little to either side of an edge, so blending on the edge itself
 * does not matter, while empty-result and text checks scan the whole target for ink. The
 * RenderTarget tests build their own targets to cover saving, reading back, refused sizes and a
 * window on a dummy video driver.
 */
#include "engine/render/canvas.hpp"
#include "engine/render/render_target.hpp"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The colours lie far apart in at least one channel: background and ink differ by 220 in green,
// ink and edge by 180 in red. Even the widest tolerance used here, 12, cannot take one for
// another.
constexpr Color BACKGROUND{250, 250, 250};
constexpr Color INK{200, 30, 40};
constexpr Color EDGE{20, 40, 180};

// Compares channel by channel and ignores alpha. The tolerance absorbs rounding from blending, so
// a red of 194 still passes for 200 but 193 does not.
bool Near(Color a, Color b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// GoogleTest constructs a new fixture for each test, so clips, alpha, edge mode and cached text
// left behind by one test cannot reach the next. The aliases further down only give groups of
// tests their own suite names.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        _target = RenderTarget::CreateOffscreen(200, 100);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test dereferences a
        // null target.
        ASSERT_NE(_target, nullptr) << SDL_GetError();
        Paint().Clear(BACKGROUND);
    }

    Canvas& Paint() { return _target->GetCanvas(); }

    // Reads one 32-bit pixel with red in bits 16 to 23, green in 8 to 15 and blue in the low byte:
    // 0xFFC81E28 gives 200, 30, 40. The top byte is dropped. Coordinates are not checked, so
    // callers must stay within the surface.
    Color At(int x, int y) {
        // Drawing still queued in the canvas has to reach the surface before its memory is read.
        Paint().Flush();
        SDL_Surface* s = _target->Surface();
        // The pitch counts bytes and may include padding, so the row offset comes from it and not
        // from the width; dividing by 4 turns bytes into pixels.
        Uint32 p = static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
        return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
    }

    // Uses a non-fatal check, so one run reports every wrong pixel of a shape instead of stopping
    // at the first.
    void ExpectAt(int x, int y, Color expected) {
        Color got = At(x, y);
        EXPECT_TRUE(Near(got, expected))
            << "pixel " << x << "," << y << " is " << Describe(got) << ", expected " << Describe(expected);
    }

    // Pixels that differ from the background, and their bounding box.
    int Inked(int& minX, int& maxX, int& minY, int& maxY) {
        int count = 0;
        // Start values that any inked pixel replaces. With no ink the minimum stays at 1048576 and
        // the maximum at -1, so the box means something only when the count is above zero.
        minX = minY = 1 << 20;
        maxX = maxY = -1;
        for (int y = 0; y < _target->Height(); ++y) {
            for (int x = 0; x < _target->Width(); ++x) {
                // The tolerance is wider than the default, so the faintest blended edge pixels
                // count as background and do not stretch the box.
                if (Near(At(x, y), BACKGROUND, 10)) continue;
                ++count;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
        return count;
    }

    // Owns the canvas as well as the surface, so references from Paint() are valid only while the
    // fixture lives.
    std::unique_ptr<RenderTarget> _target;
};

using CanvasShapes = CanvasTest;

TEST_F(CanvasShapes, CircleCoversItsDiscOnly) {
    Paint().FillCircle({100, 50}, 30, INK);
    ExpectAt(100, 50, INK);
    // Two pixels short of the radius, which keeps the probe clear of the soft edge.
    ExpectAt(100 + 28, 50, INK);
    ExpectAt(100, 50 - 28, INK);
    // The offset (21, 19) is about 28.3 from the centre, inside the radius of 30. The corner probe
    // at (-29, -29) is about 41 away, so a filled bounding square would fail there.
    ExpectAt(100 + 21, 50 + 19, INK);        // just inside the diagonal
    ExpectAt(100 - 29, 50 - 29, BACKGROUND); // corner of the bounding square
    ExpectAt(100 + 33, 50, BACKGROUND);
}

// The rectangle is half-open: x runs from 10 up to but not including 40, y from 20 up to 60. The
// last covered column is therefore 39 and the last row 59, and with edges on whole pixels no
// neighbour may be tinted, even with soft edges left at their default.
TEST_F(CanvasShapes, WholePixelRectHasExactEdges) {
    Paint().FillRect(10, 20, 30, 40, INK);
    for (auto [x, y] : {std::pair{10, 20}, {39, 20}, {10, 59}, {39, 59}, {25, 40}})
        ExpectAt(x, y, INK);
    for (auto [x, y] : {std::pair{9, 20}, {40, 20}, {10, 19}, {10, 60}, {40, 60}})
        ExpectAt(x, y, BACKGROUND);
}

TEST_F(CanvasShapes, ParallelogramStaysInsideItsEdges) {
    // Two triangles sharing a vertical edge whose outer corners line up: SDL's software renderer
    // takes such a pair for a rectangle unless it is kept from seeing the shared edge.
    std::array<Vec2, 4> quad{Vec2{100, 20}, {140, 80}, {100, 80}, {60, 20}};
    // Has to come before the fill, since the edge mode applies to the shapes drawn after it.
    Paint().SetSoftEdges(false);
    Paint().FillPolygon(quad, INK);
    ExpectAt(100, 50, INK);
    ExpectAt(75, 25, INK);
    ExpectAt(125, 75, INK);
    // Both background probes lie in the bounding box, x 60 to 140 and y 20 to 80, but outside the
    // slanted sides. At y = 75 the left side is at x = 96.7, and at y = 25 the right side is at x
    // = 103.3, so a pair drawn as a rectangle would ink them.
    ExpectAt(70, 75, BACKGROUND);
    ExpectAt(130, 25, BACKGROUND);
}

TEST_F(CanvasShapes, CapsuleFillsBetweenAndAroundItsEnds) {
    Paint().FillCapsule({50, 50}, {150, 50}, 12, INK);
    ExpectAt(100, 50, INK);
    ExpectAt(100, 50 + 10, INK);
    ExpectAt(100, 50 - 10, INK);
    ExpectAt(50 - 10, 50, INK); // round end
    ExpectAt(150 + 10, 50, INK);
    ExpectAt(100, 50 + 15, BACKGROUND);
    ExpectAt(50 - 15, 50, BACKGROUND);
    // An offset of 10 in both directions is about 14.1 from the end point, beyond the radius of
    // 12, though a square cap would cover it.
    ExpectAt(50 - 10, 50 - 10, BACKGROUND); // the cap is round, not square
}

TEST_F(CanvasShapes, SlantedCapsuleFollowsItsAxis) {
    Paint().FillCapsule({30, 80}, {170, 20}, 8, INK);
    ExpectAt(100, 50, INK);
    // This corner is inside the bounding box of the capsule but about 55 pixels from its axis, far
    // beyond the radius of 8. Filling the box instead of the slanted body would show here.
    ExpectAt(30, 20, BACKGROUND);
    ExpectAt(170, 80, BACKGROUND);
}

TEST_F(CanvasShapes, ConcavePolygonLeavesItsNotchEmptyInEitherWinding) {
    // A U turned upside down: the notch spans x 70 to 130 and is open at the bottom, from y = 40
    // to 90. A fill that treated the outline as convex would cover it.
    std::vector<Vec2> u{{20, 10}, {180, 10}, {180, 90}, {130, 90}, {130, 40}, {70, 40}, {70, 90}, {20, 90}};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "counter-clockwise" : "clockwise");
        std::vector<Vec2> points = u;
        if (reversed) std::reverse(points.begin(), points.end());
        // Without this the ink of the first pass would satisfy the INK checks of the second, even
        // if the reversed polygon drew nothing.
        Paint().Clear(BACKGROUND);
        Paint().FillPolygon(points, INK);
        ExpectAt(100, 70, BACKGROUND); // the notch
        ExpectAt(100, 45, BACKGROUND);
        ExpectAt(45, 70, INK);  // left arm
        ExpectAt(155, 70, INK); // right arm
        ExpectAt(100, 25, INK); // bridge
        ExpectAt(10, 50, BACKGROUND);
    }
}

TEST_F(CanvasShapes, AreaBelowAPathStopsAtItsBottom) {
    // The path falls from y = 20 at both sides to y = 80 in the middle, and the fill lies between
    // it and y = 90. At x = 20 the path is at y = 32, so y = 28 stays empty and y = 50 is inked.
    // The array is reversed in place, which works because only the second pass does it.
    std::array<Vec2, 3> valley{Vec2{0, 20}, {100, 80}, {200, 20}};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "right to left" : "left to right");
        if (reversed) std::reverse(valley.begin(), valley.end());
        Paint().Clear(BACKGROUND);
        Paint().FillBelow(valley, 90, INK);
        ExpectAt(100, 85, INK);
        ExpectAt(20, 50, INK);
        ExpectAt(180, 50, INK);
        ExpectAt(100, 75, BACKGROUND); // above the bottom of the valley
        ExpectAt(20, 28, BACKGROUND);
        ExpectAt(100, 95, BACKGROUND); // below the bottom line
    }
}

TEST_F(CanvasShapes, OutlineLiesInsideTheEdgeOverTheFill) {
    // Each case draws the same shape twice and probes one pixel per zone. For the circle of radius
    // 40 with a 6 pixel outline, the band runs from 34 to 40, so the probes sit at 37, 30 and 43
    // from the centre. An outline centred on the edge, from 37 to 43, would not fill the band as
    // expected.
    struct Case {
        const char* Name;
        std::function<void(Canvas&, bool)> Draw; // false: fill, true: outline
        Vec2 InBand;
        Vec2 Inside;
        Vec2 Outside;
    };
    // The polygon case captures this by reference, so it has to outlive the loop that calls Draw.
    std::vector<Vec2> tri{{40, 90}, {100, 10}, {160, 90}};
    const Case cases[] = {
        {"circle",
         [](Canvas& c, bool o) {
             o ? c.OutlineCircle({100, 50}, 40, 6, EDGE) : c.FillCircle({100, 50}, 40, INK);
         },
         {100 + 37, 50},
         {100 + 30, 50},
         {100 + 43, 50}},
        {"capsule",
         [](Canvas& c, bool o) {
             o ? c.OutlineCapsule({50, 50}, {150, 50}, 30, 6, EDGE)
               : c.FillCapsule({50, 50}, {150, 50}, 30, INK);
         },
         {100, 50 - 27},
         {100, 50 - 20},
         {100, 50 - 33}},
        {"rounded rect",
         [](Canvas& c, bool o) {
             o ? c.OutlineRoundedRect(20, 10, 160, 80, 20, 6, EDGE)
               : c.FillRoundedRect(20, 10, 160, 80, 20, INK);
         },
         {100, 87},
         {100, 80},
         {100, 92}},
        {"rect",
         [](Canvas& c, bool o) {
             o ? c.OutlineRect(20, 10, 160, 80, 6, EDGE) : c.FillRect(20, 10, 160, 80, INK);
         },
         {22, 50},
         {30, 50},
         {18, 50}},
        {"polygon",
         [&tri](Canvas& c, bool o) { o ? c.OutlinePolygon(tri, 6, EDGE) : c.FillPolygon(tri, INK); },
         {100, 87},
         {100, 75},
         {100, 93}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        Paint().Clear(BACKGROUND);
        // The fill comes first, since the outline shares its outer edge and would be painted over
        // in the other order.
        k.Draw(Paint(), false);
        k.Draw(Paint(), true);
        ExpectAt(static_cast<int>(k.InBand.x), static_cast<int>(k.InBand.y), EDGE);
        ExpectAt(static_cast<int>(k.Inside.x), static_cast<int>(k.Inside.y), INK);
        ExpectAt(static_cast<int>(k.Outside.x), static_cast<int>(k.Outside.y), BACKGROUND);
    }
}

// The outline is 30 thick on a radius of 10, so its inner edge would pass the centre. The disc
// must come out solid, without a hole in the middle and without growing outwards.
TEST_F(CanvasShapes, OutlineThickerThanTheShapeFillsIt) {
    Paint().OutlineCircle({100, 50}, 10, 30, EDGE);
    ExpectAt(100, 50, EDGE);
    ExpectAt(100 + 14, 50, BACKGROUND);
}

TEST_F(CanvasShapes, RoundedRectRadiusIsClampedToAStadium) {
    // A radius of 500 is limited to half the shorter side, here 20, which turns both ends into
    // half circles around (40, 50) and (160, 50). The probe at (22, 32) is about 25.5 from the
    // left centre and so stays empty.
    Paint().FillRoundedRect(20, 30, 160, 40, 500, INK);
    ExpectAt(100, 50, INK);
    ExpectAt(25, 50, INK);        // middle of the round end
    ExpectAt(22, 32, BACKGROUND); // corner cut away
    ExpectAt(100, 31, INK);       // straight sides kept
}

TEST_F(CanvasShapes, ArcCoversOnlyItsSector) {
    // A quarter ring from straight up, clockwise on screen, to the right.
    Paint().FillArc({100, 50}, 20, 45, -90, 90, INK);
    Vec2 c{100, 50};
    // Turns an angle and a distance from the centre into a pixel. Since y grows downwards,
    // positive angles run clockwise on screen: 45 is lower right and -45 upper right. A distance
    // of 32 lies about midway through the ring from 20 to 45.
    auto at = [&](float degrees, float r) {
        Vec2 p = c + Vec2{std::cos(degrees * DEG_TO_RAD), std::sin(degrees * DEG_TO_RAD)} * r;
        return At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_TRUE(Near(at(-45, 32), INK));
    EXPECT_TRUE(Near(at(-80, 32), INK));
    EXPECT_TRUE(Near(at(-45, 10), BACKGROUND));  // inside the hole
    EXPECT_TRUE(Near(at(45, 32), BACKGROUND));   // below the start
    EXPECT_TRUE(Near(at(-135, 32), BACKGROUND)); // left of the end

    Paint().Clear(BACKGROUND);
    // The last angle is a sweep from the start and not an end angle: this pie runs from 0 through
    // 270, leaving -90 to 0 open. An inner radius of 0 closes the hole, so even a probe 10 pixels
    // from the centre is inked.
    Paint().FillArc(c, 0, 45, 0, 270, INK); // a pie missing its upper-right quarter
    EXPECT_TRUE(Near(at(-45, 10), BACKGROUND));
    EXPECT_TRUE(Near(at(135, 30), INK));
    EXPECT_TRUE(Near(at(45, 10), INK));
}

TEST_F(CanvasShapes, LineHasRoundCapsAndPolylineBends) {
    // A width of 10 reaches 5 pixels to each side of the axis and past each end, so offsets of 3
    // are inked and offsets of 8 are not.
    Paint().Line({50, 50}, {150, 50}, 10, INK);
    ExpectAt(100, 50 + 3, INK);
    ExpectAt(50 - 3, 50, INK);
    ExpectAt(50 - 8, 50, BACKGROUND);
    ExpectAt(100, 50 + 8, BACKGROUND);

    Paint().Clear(BACKGROUND);
    std::array<Vec2, 3> elbow{Vec2{20, 20}, {100, 80}, {180, 20}};
    Paint().Polyline(elbow, 8, INK);
    // The midpoint of the first segment, from (20, 20) to (100, 80). The probe at (100, 78) then
    // tests the joint, and (100, 40) the open space between the arms, which a filled path would
    // cover.
    ExpectAt(60, 50, INK);
    ExpectAt(140, 50, INK);
    ExpectAt(100, 78, INK);
    ExpectAt(100, 40, BACKGROUND);
}

TEST_F(CanvasShapes, TrailTapersFromStartWidthToEndWidth) {
    std::array<Vec2, 5> path{Vec2{20, 50}, {60, 50}, {100, 50}, {140, 50}, {180, 50}};
    // The width grows evenly from 0 to 24 over 160 pixels. At x = 170 it is 22.5, so half of it,
    // 11.25, covers an offset of 9; at x = 30 the half width is only 0.75.
    Paint().Trail(path, 0, 24, INK, INK);
    ExpectAt(170, 50 + 9, INK);
    ExpectAt(30, 50 + 9, BACKGROUND);
    ExpectAt(100, 50, INK);
    ExpectAt(100, 50 + 9, BACKGROUND); // half width 6 there
}

TEST_F(CanvasShapes, DottedLineHasDotsAtBothEndsAndGapsBetween) {
    // The length of 160 holds exactly 8 steps of 20, so dots sit at x = 20, 40 and on to 180, and
    // the gaps are probed midway at 30, 50 and so on.
    Paint().DottedLine({20, 50}, {180, 50}, 3, 20, INK);
    for (int x = 20; x <= 180; x += 20)
        ExpectAt(x, 50, INK);
    for (int x = 30; x < 180; x += 20)
        ExpectAt(x, 50, BACKGROUND);
}

TEST_F(CanvasShapes, VerticalGradientRunsTopToBottom) {
    Paint().FillVerticalGradient(0, 0, 200, 100, {255, 0, 0}, {0, 0, 255});
    Color top = At(100, 0), middle = At(100, 50), bottom = At(100, 99);
    EXPECT_GT(top.r, 240);
    EXPECT_GT(bottom.b, 240);
    // Halfway down, red and blue are both near 255 / 2. The tolerance of 8 leaves room for
    // sampling at pixel centres and for rounding.
    EXPECT_NEAR(middle.r, 128, 8);
    EXPECT_NEAR(middle.b, 128, 8);
}

// All six calls describe shapes without area: points on one line, repeated points, no points, zero
// radius, zero width, and a ring whose inner radius of 30 exceeds its outer 20. A single scan at
// the end covers them together, so a failure does not tell which call left ink.
TEST_F(CanvasShapes, DegenerateShapesDrawNothing) {
    std::array<Vec2, 3> collinear{Vec2{10, 10}, {50, 50}, {90, 90}};
    std::array<Vec2, 4> repeated{Vec2{10, 10}, {10, 10}, {60, 60}, {10, 10}};
    Paint().FillPolygon(collinear, INK);
    Paint().FillPolygon(repeated, INK);
    Paint().FillPolygon({}, INK);
    Paint().FillCircle({100, 50}, 0, INK);
    Paint().FillRect(10, 10, 0, 40, INK);
    Paint().FillArc({100, 50}, 30, 20, 0, 90, INK);
    int minX, maxX, minY, maxY;
    EXPECT_EQ(Inked(minX, maxX, minY, maxY), 0);

    // A capsule whose ends meet is a circle.
    Paint().FillCapsule({100, 50}, {100, 50}, 10, INK);
    ExpectAt(100, 50 + 8, INK);
    ExpectAt(100 + 8, 50, INK);
}

TEST_F(CanvasShapes, HardEdgesCoverPixelCentres) {
    Paint().SetSoftEdges(false);
    Paint().FillCircle({100, 50}, 20, INK);
    ExpectAt(100 + 19, 50, INK);
    ExpectAt(100 + 21, 50, BACKGROUND);
    int minX, maxX, minY, maxY;
    Inked(minX, maxX, minY, maxY);
    // Walks the middle row across the inked width, where both sides of the circle are crossed.
    // With hard edges a pixel is either fully ink or untouched, so an in-between colour means that
    // a soft fringe was still drawn.
    for (int x = minX; x <= maxX; ++x) {
        Color c = At(x, 50);
        EXPECT_TRUE(Near(c, INK) || Near(c, BACKGROUND)) << "blended pixel at " << x;
    }
}

using CanvasState = CanvasTest;

TEST_F(CanvasState, ClipsNestByIntersection) {
    // Covers x 50 to 149 and y 25 to 74, so the probes take the first and last inked pixels and
    // their outer neighbours.
    Paint().PushClip(50, 25, 100, 50);
    Paint().FillRect(0, 0, 200, 100, INK);
    ExpectAt(50, 25, INK);
    ExpectAt(149, 74, INK);
    ExpectAt(49, 50, BACKGROUND);
    ExpectAt(150, 50, BACKGROUND);

    // The first fill left ink at (80, 50), inside the outer clip. It has to go, or the check
    // against the inner clip would read old ink.
    Paint().Clear(BACKGROUND);
    // Reaches from x = 100 to 199, but only 100 to 149 is shared with the outer clip. The pixel at
    // x = 160 is inside this clip alone and must stay empty.
    Paint().PushClip(100, 0, 100, 100);
    Paint().FillRect(0, 0, 200, 100, INK);
    ExpectAt(120, 50, INK);
    ExpectAt(160, 50, BACKGROUND); // outside the outer clip
    ExpectAt(80, 50, BACKGROUND);  // outside the inner clip
    // Each push needs its own pop. The small fill afterwards lies outside both clips, so it shows
    // only if the full area is back.
    Paint().PopClip();
    Paint().PopClip();
    Paint().FillRect(0, 0, 10, 10, INK);
    ExpectAt(5, 5, INK);
}

TEST_F(CanvasState, DisjointClipsHideEverything) {
    // Nested clips that do not overlap leave an empty clip, which hides everything.
    Paint().PushClip(0, 0, 50, 50);
    // Shares no column with the first clip, which ends at x = 49. The empty result must hide
    // drawing and not be taken for having no clip at all.
    Paint().PushClip(100, 60, 50, 30);
    Paint().FillRect(0, 0, 200, 100, INK);
    Paint().DrawText("hidden", 0, 0, 20, INK);
    int minX, maxX, minY, maxY;
    EXPECT_EQ(Inked(minX, maxX, minY, maxY), 0);
    Paint().PopClip();
    // Only the inner clip was popped, so the outer one must apply again: x = 25 is inked and x =
    // 75 is not.
    Paint().FillRect(0, 0, 200, 100, INK);
    ExpectAt(25, 25, INK);
    ExpectAt(75, 25, BACKGROUND);
}

TEST_F(CanvasState, AlphaMultipliersNestAndUnwind) {
    // White over black makes each channel read as 255 times the effective alpha. The four columns
    // get 0.5, then 0.5 * 0.5 = 0.25, then 0.5 again after one pop and 1 after the second, which
    // gives about 128, 64, 128 and exactly 255.
    Paint().Clear({0, 0, 0});
    const Color white{255, 255, 255};
    Paint().PushAlpha(0.5f);
    Paint().FillRect(0, 0, 50, 100, white);
    Paint().PushAlpha(0.5f);
    Paint().FillRect(50, 0, 50, 100, white);
    Paint().PopAlpha();
    Paint().FillRect(100, 0, 50, 100, white);
    Paint().PopAlpha();
    Paint().FillRect(150, 0, 50, 100, white);
    EXPECT_NEAR(At(25, 50).r, 128, 3);
    EXPECT_NEAR(At(75, 50).r, 64, 3);
    EXPECT_NEAR(At(125, 50).r, 128, 3);
    EXPECT_EQ(At(175, 50).r, 255);
    EXPECT_FLOAT_EQ(Paint().Alpha(), 1.0f);
}

using CanvasText = CanvasTest;

TEST_F(CanvasText, DrawsInkInsideTheMeasuredBoxOnly) {
    Vec2 size = Paint().MeasureText("Valdrin", 24);
    Vec2 drawn = Paint().DrawText("Valdrin", 20, 30, 24, INK);
    EXPECT_EQ(size, drawn);
    int minX, maxX, minY, maxY;
    int inked = Inked(minX, maxX, minY, maxY);
    // Guards the box checks below, which mean nothing if hardly anything was drawn.
    EXPECT_GT(inked, 100);
    EXPECT_GE(minX, 20);
    EXPECT_GE(minY, 30);
    // Strict, because the box is half-open: its last column is one less than 20 plus the width.
    EXPECT_LT(maxX, 20 + size.x);
    EXPECT_LT(maxY, 30 + size.y);
    // The tint reaches the glyphs: their darkest pixels are the ink colour.
    bool found = false;
    for (int y = minY; y <= maxY && !found; ++y) {
        for (int x = minX; x <= maxX && !found; ++x)
            found = Near(At(x, y), INK, 12);
    }
    EXPECT_TRUE(found);
}

TEST_F(CanvasText, MeasureGrowsWithLengthSizeAndWeight) {
    Canvas& c = Paint();
    Vec2 short16 = c.MeasureText("Gold", 16);
    Vec2 long16 = c.MeasureText("Gold: 1,250", 16);
    Vec2 short32 = c.MeasureText("Gold", 32);
    Vec2 bold16 = c.MeasureText("Gold", 16, true);
    EXPECT_GT(short16.x, 0);
    EXPECT_GT(long16.x, short16.x);
    // Doubling the size should double the width, give or take a fifth of the small width, since
    // glyph widths may be rounded differently at each size.
    EXPECT_NEAR(short32.x, 2 * short16.x, 0.2f * short16.x);
    EXPECT_GT(short32.y, short16.y);
    EXPECT_GT(bold16.x, short16.x);
    EXPECT_GE(short16.y, 16);
    EXPECT_LE(short16.y, 24);

    // An empty string has no width but keeps the height of a line.
    Vec2 empty = c.MeasureText("", 16);
    EXPECT_EQ(empty.x, 0);
    EXPECT_EQ(empty.y, short16.y);

    Vec2 twoLines = c.MeasureText("Gold\nGold: 1,250", 16);
    // The width of a multi-line text is that of its widest line, and its height is one line height
    // per line.
    EXPECT_EQ(twoLines.x, long16.x);
    EXPECT_EQ(twoLines.y, 2 * c.LineHeight(16));
}

TEST_F(CanvasText, MultiLineTextDrawsEveryLine) {
    Vec2 measured = Paint().MeasureText("One\nTwo", 20);
    Vec2 drawn = Paint().DrawText("One\nTwo", 10, 10, 20, INK);
    EXPECT_EQ(measured.x, drawn.x);
    EXPECT_NEAR(measured.y, drawn.y, 2);
    int minX, maxX, minY, maxY;
    Inked(minX, maxX, minY, maxY);
    // One line of text cannot spread its ink over more than a line height, so a taller span shows
    // that the second line was drawn below the first.
    EXPECT_GT(maxY - minY, Paint().LineHeight(20));
}

TEST_F(CanvasText, AlignmentAnchorsLeftCentreOrRight) {
    struct Case {
        TextAlign Align;
        const char* Name;
    };
    for (Case k : {Case{TextAlign::Left, "left"}, Case{TextAlign::Center, "centre"},
                   Case{TextAlign::Right, "right"}}) {
        SCOPED_TRACE(k.Name);
        Paint().Clear(BACKGROUND);
        Paint().DrawText("HHHH", 100, 30, 24, INK, k.Align);
        int minX, maxX, minY, maxY;
        // The call inside the assertion also fills in the box. It has to be fatal on zero, because
        // the box then holds only its start values.
        ASSERT_GT(Inked(minX, maxX, minY, maxY), 0);
        switch (k.Align) {
        case TextAlign::Left:
            EXPECT_NEAR(minX, 100, 4);
            break;
        case TextAlign::Center:
            // Dividing by 2.0 keeps the half pixel: 80 and 121 give 100.5, where integer division
            // would give 100.
            EXPECT_NEAR((minX + maxX) / 2.0, 100, 2);
            break;
        case TextAlign::Right:
            EXPECT_NEAR(maxX, 100, 4);
            break;
        }
    }
}

TEST_F(CanvasText, ScaledTextGrowsAboutItsAnchor) {
    Paint().DrawText("HH", 100, 40, 20, INK, TextAlign::Center, false, 2.0f);
    int minX, maxX, minY, maxY;
    Inked(minX, maxX, minY, maxY);
    Vec2 plain = Paint().MeasureText("HH", 20);
    // The bound is well below 2 because the ink is narrower than the measured width, which
    // includes the space around the glyphs.
    EXPECT_GT(maxX - minX, plain.x * 1.3f);
    EXPECT_NEAR((minX + maxX) / 2.0, 100, 3);
    EXPECT_LT(minY, 40);                   // grown upwards as well as down
    EXPECT_EQ(Paint().Texts().Size(), 1u); // no second font size was rendered
}

// A cache entry depends on the string, the size and the bold flag. Tint, opacity, position and
// alignment are left out, so the loop adds nothing, while size 21 and the bold variant of the
// first string add one entry each, going from 2 to 4.
TEST_F(CanvasText, RedrawingTheSameStringsReusesTheCache) {
    TextCache& cache = Paint().Texts();
    Paint().DrawText("Score", 10, 10, 20, INK);
    Paint().DrawText("Level 3", 10, 40, 20, INK, TextAlign::Left, true);
    ASSERT_EQ(cache.Size(), 2u);
    for (int frame = 0; frame < 3; ++frame) {
        Paint().DrawText("Score", 10, 10, 20, INK);
        Paint().DrawText("Score", 10, 10, 20, EDGE.WithAlpha(128)); // another tint, same picture
        Paint().DrawText("Level 3", 10, 40, 20, INK, TextAlign::Center, true);
    }
    EXPECT_EQ(cache.Size(), 2u);
    Paint().DrawText("Score", 10, 10, 21, INK);
    Paint().DrawText("Score", 10, 10, 20, INK, TextAlign::Left, true);
    EXPECT_EQ(cache.Size(), 4u);
}

TEST_F(CanvasText, CacheDropsTheLeastRecentlyUsedString) {
    TextCache& cache = Paint().Texts();
    cache.SetCapacity(2);
    Paint().DrawText("A", 0, 0, 16, INK);
    Paint().DrawText("B", 0, 0, 16, INK);
    // Drawing A again makes B the oldest entry. With room for two, C then pushes out B; without
    // this line A would go instead.
    Paint().DrawText("A", 0, 0, 16, INK);
    Paint().DrawText("C", 0, 0, 16, INK);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_TRUE(cache.Contains("A", 16, false));
    EXPECT_FALSE(cache.Contains("B", 16, false));
    EXPECT_TRUE(cache.Contains("C", 16, false));
}

TEST_F(CanvasText, MissingFontDrawsNothingAndMeasuresZero) {
    // Built straight on the renderer of the fixture, which outlives this local cache. Failed
    // lookups must not be stored either, so the size stays at zero.
    TextCache cache(_target->Renderer(), "/nonexistent/font.ttf", "/nonexistent/bold.ttf");
    EXPECT_EQ(cache.Get("text", 16, false), nullptr);
    EXPECT_EQ(cache.Measure("text", 16, false), Vec2{});
    EXPECT_EQ(cache.Size(), 0u);
}

TEST(RenderTargetOutput, SavedPngReadsBackWithItsSizeAndPixels) {
    auto target = RenderTarget::CreateOffscreen(200, 100);
    ASSERT_NE(target, nullptr);
    target->GetCanvas().Clear(BACKGROUND);
    target->GetCanvas().FillRect(0, 0, 100, 100, INK);
    // The process id keeps test runs going on at the same time from writing to one file.
    auto path =
        std::filesystem::temp_directory_path() / ("valdrin_render_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(target->SavePng(path));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 200);
    EXPECT_EQ(loaded->h, 100);
    // The loaded image may come in another pixel layout, and the shifts in the lambda below hold
    // only for this one.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(argb, nullptr);
    auto pixel = [&](int x, int y) {
        Uint32 p = static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
        return Color{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
    };
    EXPECT_TRUE(Near(pixel(50, 50), INK));
    EXPECT_TRUE(Near(pixel(150, 50), BACKGROUND));
    // Compared exactly and not with Near: PNG is lossless, so the file and the direct read must
    // agree to the last bit.
    EXPECT_EQ(target->ReadPixel(50, 50), pixel(50, 50));
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
    EXPECT_FALSE(target->SavePng("/nonexistent-dir/shot.png"));
}

TEST(RenderTargetOutput, RefusesAnEmptyOffscreenSize) {
    EXPECT_EQ(RenderTarget::CreateOffscreen(0, 100), nullptr);
    EXPECT_EQ(RenderTarget::CreateOffscreen(100, -1), nullptr);
}

TEST(RenderTargetOutput, WindowFallsBackToSoftwareAndSavesWhatWasDrawn) {
    // The dummy video driver has no accelerated renderer, which exercises the fallback and the
    // read-back path of a window without needing a display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    {
        // The inner block destroys the window before the driver hint is reset. The hint itself is
        // set first because SDL reads it when its video part starts.
        auto window = RenderTarget::OpenWindow({.Title = "test", .Width = 160, .Height = 90});
        ASSERT_NE(window, nullptr) << SDL_GetError();
        EXPECT_FALSE(window->IsOffscreen());
        EXPECT_TRUE(window->IsSoftware());
        EXPECT_EQ(window->Width(), 160);
        EXPECT_EQ(window->Height(), 90);
        window->GetCanvas().Clear(BACKGROUND);
        window->GetCanvas().FillCircle({80, 45}, 20, INK);
        EXPECT_TRUE(Near(window->ReadPixel(80, 45), INK));
        EXPECT_TRUE(Near(window->ReadPixel(5, 5), BACKGROUND));
        auto path = std::filesystem::temp_directory_path() /
                    ("valdrin_window_" + std::to_string(::getpid()) + ".png");
        ASSERT_TRUE(window->SavePng(path));
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->w, 160);
        SDL_FreeSurface(loaded);
        std::filesystem::remove(path);
        // Comes last because SDL does not keep the drawn contents valid after presenting, so
        // reading and saving have to be done before it.
        window->Present();
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

} // namespace
