#pragma once

#include "engine/core/math.hpp"
#include "engine/render/color.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/text_cache.hpp"

#include <SDL.h>

#include <span>
#include <string_view>
#include <vector>

namespace Engine {

// The drawing surface of one renderer, in pixels with y pointing down. Every call is one draw
// call built in reused scratch buffers, so drawing allocates nothing once the first frames have
// sized them.
//
// Edges: shapes carry a 1 px soft fringe by default (see MeshBuilder). On a GPU renderer straight
// edges on whole pixel coordinates stay crisp. The software renderer works in whole pixels, so
// there the fringe becomes a half-transparent pixel row, and plain rectangles go without one.
//
// Outlines lie inside the shape's edge, so Fill then Outline of the same shape gives a bordered
// shape of exactly that size. For one dark silhouette around several overlapping parts (a
// fighter), fill each part grown by the outline width in the outline colour first, then fill the
// parts on top.
//
// Angles are in degrees, 0 pointing right and growing clockwise on screen.
class Canvas {
public:
    // The renderer is borrowed and must outlive the canvas.
    explicit Canvas(SDL_Renderer* renderer);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    SDL_Renderer* Renderer() const { return _renderer; }
    // Output size in pixels.
    int Width() const;
    int Height() const;

    // The whole target, whatever the clip and alpha.
    void Clear(Color color);

    void FillRect(float x, float y, float w, float h, Color color);
    void OutlineRect(float x, float y, float w, float h, float thickness, Color color);
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color color);
    void OutlineRoundedRect(float x, float y, float w, float h, float radius, float thickness, Color color);
    void FillVerticalGradient(float x, float y, float w, float h, Color top, Color bottom);

    void FillCircle(Vec2 center, float radius, Color color);
    void OutlineCircle(Vec2 center, float radius, float thickness, Color color);
    void FillCapsule(Vec2 a, Vec2 b, float radius, Color color);
    void OutlineCapsule(Vec2 a, Vec2 b, float radius, float thickness, Color color);

    // Convex or concave, either winding; must not cross itself.
    void FillPolygon(std::span<const Vec2> points, Color color);
    void OutlinePolygon(std::span<const Vec2> points, float thickness, Color color);

    // Everything between the path and y = bottom (hills, ground); the path should run one way in x.
    void FillBelow(std::span<const Vec2> top, float bottom, Color color);

    // Filled ring sector (radial fills, cooldowns); innerRadius 0 gives a pie slice.
    void FillArc(Vec2 center, float innerRadius, float outerRadius, float startDegrees, float sweepDegrees,
                 Color color);

    // Lines with round caps; thickness is the full width.
    void Line(Vec2 a, Vec2 b, float thickness, Color color);
    void Polyline(std::span<const Vec2> points, float thickness, Color color);
    // A tapering ribbon through the points, first point at (startWidth, startColor), last at
    // (endWidth, endColor); flat ends, for weapon trails and streaks.
    void Trail(std::span<const Vec2> points, float startWidth, float endWidth, Color startColor,
               Color endColor);
    // Dots of the given radius every `spacing` pixels from a to b, both ends included.
    void DottedLine(Vec2 a, Vec2 b, float dotRadius, float spacing, Color color);
    void Dots(std::span<const Vec2> centers, float radius, Color color);

    // One line or several separated by '\n'. x is the left edge, centre or right edge as align
    // says; y is the top of the first line. scale stretches the cached picture about the anchor
    // on the line's middle, for pop and punch animations without opening new font sizes.
    // Returns the drawn size.
    Vec2 DrawText(std::string_view text, float x, float y, int sizePx, Color color,
                  TextAlign align = TextAlign::Left, bool bold = false, float scale = 1.0f);
    Vec2 MeasureText(std::string_view text, int sizePx, bool bold = false);
    int LineHeight(int sizePx, bool bold = false) { return _text.LineHeight(sizePx, bold); }
    TextCache& Texts() { return _text; }

    // Clip rectangles nest: each push is intersected with the one below it.
    void PushClip(int x, int y, int w, int h);
    void PopClip();

    // Alpha multipliers nest too (a fading popup inside a fading scene); they scale every colour.
    void PushAlpha(float factor);
    void PopAlpha();
    float Alpha() const { return _alpha; }

    // 1 px soft fringe on (default) or hard pixel edges.
    void SetSoftEdges(bool soft) { _mesh.SetFeather(soft ? 1.0f : 0.0f); }

    // Sends queued drawing to the target; reading the target's pixels directly needs it.
    void Flush();

private:
    void Submit();
    Color Apply(Color c) const { return _alpha >= 1.0f ? c : c.Faded(_alpha); }
    bool Hidden() const { return _clippedOut || _alpha <= 0.0f; }
    void ApplyClip();
    // Rounds to whole pixels; false when nothing is left.
    static bool PixelRect(float x, float y, float w, float h, SDL_Rect& out);
    void FillPixelRect(const SDL_Rect& rect, Color c);

    SDL_Renderer* _renderer;
    MeshBuilder _mesh;
    TextCache _text;
    std::vector<SDL_Rect> _clips;
    bool _clippedOut = false;
    std::vector<float> _alphas;
    float _alpha = 1.0f;
    std::vector<Vec2> _dots;
    bool _software = false;
    std::vector<SDL_Vertex> _flatVertices;
    std::vector<int> _flatIndices;
};

} // namespace Engine
