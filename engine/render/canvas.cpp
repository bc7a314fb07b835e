/*
 * Turns drawing calls in pixels into SDL render calls. A shape method returns at once when the
 * clip or alpha hides it; otherwise it scales its colour by the current alpha, builds triangles in
 * the shared mesh and calls Submit, which sends and empties that mesh. On a software renderer,
 * plain rectangles and gradients become SDL rectangle fills instead. Text is copied from cached
 * textures. Clips and alphas are stacks whose combined state later draws read, so each push needs
 * its pop.
 */
#include "engine/render/canvas.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

Canvas::Canvas(SDL_Renderer* renderer) : _renderer(renderer), _text(renderer) {
    // Soft fringes fade through vertex alpha, so untextured geometry needs blending on.
    // FillPixelRect switches it off for a moment and must put it back.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // A failed query counts as hardware: vertices stay unsnapped and Submit sends the mesh with
    // its shared vertices.
    _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The software rasteriser truncates vertices to whole pixels anyway; rounding them ourselves
    // keeps shapes centred where they were meant to be.
    _mesh.SetPixelSnap(_software);
}

int Canvas::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int Canvas::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

void Canvas::Clear(Color color) {
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(_renderer);
}

void Canvas::Submit() {
    if (_mesh.Empty()) return;
    const auto& v = _mesh.Vertices();
    const auto& i = _mesh.Indices();
    if (!_software) {
        SDL_RenderGeometry(_renderer, nullptr, v.data(), static_cast<int>(v.size()), i.data(),
                           static_cast<int>(i.size()));
    } else {
        // SDL's software path turns two consecutive triangles that share an edge into a filled
        // rectangle when it thinks they form one, and it misjudges parallelograms, leaving holes.
        // It only looks at shared indices, so giving every triangle its own vertices avoids it.
        _flatVertices.clear();
        // A rectangle of 4 vertices and 6 indices becomes 6 vertices here, read in the order 0 to
        // 5.
        for (int index : i)
            _flatVertices.push_back(v[index]);
        // This list holds 0, 1, 2 and so on and only grows, so it is extended just when a mesh is
        // larger than any before it. The draw call passes i.size(), not the list's own length,
        // which may be longer.
        while (_flatIndices.size() < i.size())
            _flatIndices.push_back(static_cast<int>(_flatIndices.size()));
        SDL_RenderGeometry(_renderer, nullptr, _flatVertices.data(), static_cast<int>(_flatVertices.size()),
                           _flatIndices.data(), static_cast<int>(i.size()));
    }
    // The next shape has to start from an empty mesh, or this one would be drawn again with it.
    _mesh.Clear();
}

void Canvas::Flush() {
    SDL_RenderFlush(_renderer);
}

bool Canvas::PixelRect(float x, float y, float w, float h, SDL_Rect& out) {
    // Both edges are rounded and the size is their difference, so rectangles that share an edge
    // neither overlap nor leave a gap. With x = 10.4 and w = 5.2 the edges are 10 and 16, giving a
    // width of 6, and a neighbour starting at 15.6 begins at 16.
    int left = static_cast<int>(std::lround(x)), top = static_cast<int>(std::lround(y));
    out = {left, top, static_cast<int>(std::lround(x + w)) - left,
           static_cast<int>(std::lround(y + h)) - top};
    return out.w > 0 && out.h > 0;
}

void Canvas::FillPixelRect(const SDL_Rect& rect, Color c) {
    // Opaque fills skip blending, which the software renderer does pixel by pixel.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(_renderer, &rect);
    // Other draws count on blending being on, as the constructor left it.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void Canvas::FillRect(float x, float y, float w, float h, Color color) {
    if (Hidden()) return;
    if (_software) {
        // A plain fill is several times faster than the software triangle rasteriser and, on
        // snapped coordinates, covers the very same pixels.
        SDL_Rect rect;
        if (PixelRect(x, y, w, h, rect)) FillPixelRect(rect, Apply(color));
        return;
    }
    _mesh.AddRect(x, y, w, h, Apply(color));
    Submit();
}

void Canvas::OutlineRect(float x, float y, float w, float h, float thickness, Color color) {
    if (Hidden()) return;
    _mesh.AddRectOutline(x, y, w, h, thickness, Apply(color));
    Submit();
}

void Canvas::FillRoundedRect(float x, float y, float w, float h, float radius, Color color) {
    if (Hidden()) return;
    _mesh.AddRoundedRect(x, y, w, h, radius, Apply(color));
    Submit();
}

void Canvas::OutlineRoundedRect(float x, float y, float w, float h, float radius, float thickness,
                                Color color) {
    if (Hidden()) return;
    _mesh.AddRoundedRectOutline(x, y, w, h, radius, thickness, Apply(color));
    Submit();
}

void Canvas::FillVerticalGradient(float x, float y, float w, float h, Color top, Color bottom) {
    if (Hidden()) return;
    if (_software) {
        // One flat row at a time, coloured as the interpolation would at the row's centre: the
        // same picture at a fraction of the cost of a shaded full-screen triangle pair.
        SDL_Rect area;
        if (!PixelRect(x, y, w, h, area)) return;
        for (int row = 0; row < area.h; ++row) {
            // Measured against the unrounded y and h, so the colours match the requested area.
            // With y = 0 and h = 100, row 0 gets t = 0.005 and row 99 gets 0.995. The division is
            // sound because PixelRect only returns true when h is above zero.
            float t = (area.y + row + 0.5f - y) / h;
            FillPixelRect({area.x, area.y + row, area.w, 1}, Apply(Color::Lerp(top, bottom, t)));
        }
        return;
    }
    _mesh.AddVerticalGradient(x, y, w, h, Apply(top), Apply(bottom));
    Submit();
}

void Canvas::FillCircle(Vec2 center, float radius, Color color) {
    if (Hidden()) return;
    _mesh.AddCircle(center, radius, Apply(color));
    Submit();
}

void Canvas::OutlineCircle(Vec2 center, float radius, float thickness, Color color) {
    if (Hidden()) return;
    _mesh.AddCircleOutline(center, radius, thickness, Apply(color));
    Submit();
}

void Canvas::FillCapsule(Vec2 a, Vec2 b, float radius, Color color) {
    if (Hidden()) return;
    _mesh.AddCapsule(a, b, radius, Apply(color));
    Submit();
}

void Canvas::OutlineCapsule(Vec2 a, Vec2 b, float radius, float thickness, Color color) {
    if (Hidden()) return;
    _mesh.AddCapsuleOutline(a, b, radius, thickness, Apply(color));
    Submit();
}

void Canvas::FillPolygon(std::span<const Vec2> points, Color color) {
    if (Hidden()) return;
    _mesh.AddPolygon(points, Apply(color));
    Submit();
}

void Canvas::OutlinePolygon(std::span<const Vec2> points, float thickness, Color color) {
    if (Hidden()) return;
    _mesh.AddPolygonOutline(points, thickness, Apply(color));
    Submit();
}

void Canvas::FillBelow(std::span<const Vec2> top, float bottom, Color color) {
    if (Hidden()) return;
    _mesh.AddAreaBelow(top, bottom, Apply(color));
    Submit();
}

void Canvas::FillArc(Vec2 center, float innerRadius, float outerRadius, float startDegrees,
                     float sweepDegrees, Color color) {
    if (Hidden()) return;
    _mesh.AddRingSector(center, innerRadius, outerRadius, startDegrees, sweepDegrees, Apply(color));
    Submit();
}

void Canvas::Line(Vec2 a, Vec2 b, float thickness, Color color) {
    if (Hidden()) return;
    _mesh.AddCapsule(a, b, thickness * 0.5f, Apply(color));
    Submit();
}

void Canvas::Polyline(std::span<const Vec2> points, float thickness, Color color) {
    if (Hidden()) return;
    Color c = Apply(color);
    _mesh.AddStrip(points, thickness, thickness, c, c, true);
    Submit();
}

void Canvas::Trail(std::span<const Vec2> points, float startWidth, float endWidth, Color startColor,
                   Color endColor) {
    if (Hidden()) return;
    _mesh.AddStrip(points, startWidth, endWidth, Apply(startColor), Apply(endColor), false);
    Submit();
}

void Canvas::DottedLine(Vec2 a, Vec2 b, float dotRadius, float spacing, Color color) {
    if (Hidden()) return;
    float length = Vec2::Distance(a, b);
    // Spacing is stretched a little so that both ends get a dot.
    int gaps = spacing > 0 ? std::max(1, static_cast<int>(std::lround(length / spacing))) : 1;
    _dots.clear();
    for (int i = 0; i <= gaps; ++i)
        _dots.push_back(Vec2::Lerp(a, b, static_cast<float>(i) / gaps));
    Dots(_dots, dotRadius, color);
}

void Canvas::Dots(std::span<const Vec2> centers, float radius, Color color) {
    if (Hidden()) return;
    Color c = Apply(color);
    // All dots go into one mesh, so a long row still costs a single draw call.
    for (Vec2 p : centers)
        _mesh.AddCircle(p, radius, c);
    Submit();
}

Vec2 Canvas::DrawText(std::string_view text, float x, float y, int sizePx, Color color, TextAlign align,
                      bool bold, float scale) {
    // The test is written as !(scale > 0) so that NaN is refused along with zero and negative
    // scales. The size is still returned, so layout code gets the same kind of answer for text
    // that is not drawn. That size does not include scale.
    if (Hidden() || color.a == 0 || !(scale > 0)) return MeasureText(text, sizePx, bold);
    const TextCache::Entry* entry = _text.Get(text, sizePx, bold, align);
    if (!entry) return MeasureText(text, sizePx, bold);
    Color c = Apply(color);
    // The tint is stored on the cached texture and survives between calls, so it has to be set
    // before each copy.
    SDL_SetTextureColorMod(entry->Texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(entry->Texture, c.a);

    float w = static_cast<float>(entry->Width), h = static_cast<float>(entry->Height);
    float dw = w * scale, dh = h * scale;
    float left = align == TextAlign::Left ? x : (align == TextAlign::Center ? x - dw * 0.5f : x - dw);
    // Keeps the vertical middle in place while scaling: a height of 20 at scale 1.5 becomes 30,
    // and the top moves up by 5.
    float top = y + (h - dh) * 0.5f;
    if (scale == 1.0f) {
        // Whole pixels keep glyphs sharp.
        SDL_Rect dst{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), entry->Width,
                     entry->Height};
        SDL_RenderCopy(_renderer, entry->Texture, nullptr, &dst);
    } else {
        SDL_FRect dst{left, top, dw, dh};
        SDL_RenderCopyF(_renderer, entry->Texture, nullptr, &dst);
    }
    return {w, h};
}

Vec2 Canvas::MeasureText(std::string_view text, int sizePx, bool bold) {
    return _text.Measure(text, sizePx, bold);
}

void Canvas::ApplyClip() {
    if (_clips.empty()) {
        _clippedOut = false;
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const SDL_Rect& top = _clips.back();
    // An empty clip skips drawing outright rather than trusting every backend with an empty
    // clip rectangle.
    _clippedOut = top.w <= 0 || top.h <= 0;
    if (!_clippedOut) SDL_RenderSetClipRect(_renderer, &top);
}

void Canvas::PushClip(int x, int y, int w, int h) {
    SDL_Rect rect{x, y, std::max(w, 0), std::max(h, 0)};
    // The entry below already includes the ones under it, so intersecting with that one is enough.
    // Pushing (80, 80, 50, 50) onto (0, 0, 100, 100) stores (80, 80, 20, 20); rectangles that do
    // not meet get a size of 0, never a negative one.
    if (!_clips.empty()) {
        const SDL_Rect& below = _clips.back();
        int left = std::max(rect.x, below.x), top = std::max(rect.y, below.y);
        int right = std::min(rect.x + rect.w, below.x + below.w);
        int bottom = std::min(rect.y + rect.h, below.y + below.h);
        rect = {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    }
    _clips.push_back(rect);
    ApplyClip();
}

void Canvas::PopClip() {
    if (_clips.empty()) return;
    _clips.pop_back();
    ApplyClip();
}

void Canvas::PushAlpha(float factor) {
    // Saves the product so far instead of the factor, so PopAlpha restores it exactly. Dividing
    // the factor out again would add rounding error and could not work after a factor of 0. Nested
    // factors of 0.5 and 0.5 give 0.25.
    _alphas.push_back(_alpha);
    _alpha *= Clamp01(factor);
}

void Canvas::PopAlpha() {
    if (_alphas.empty()) return;
    _alpha = _alphas.back();
    _alphas.pop_back();
}

} // namespace Engine
