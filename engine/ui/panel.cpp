/*
 * Paints a rounded box in the order shadow, fill, edge, so that later parts lie over earlier ones;
 * parts with zero alpha are skipped.
 */
#include "engine/ui/panel.hpp"

#include "engine/render/canvas.hpp"
#include "engine/render/palette.hpp"

#include <algorithm>

namespace Engine {

Panel::Panel() {
    const Palette& pal = Palette::Default();
    Fill = pal.UiPanel;
    Edge = pal.UiPanelEdge;
    ShadowColor = pal.Shadow;
}

void Panel::Paint(Canvas& canvas, const UiRect& r, float scale) {
    // Limited to half the shorter side: 18 at scale 2 is 36, but a 100 by 40 panel gets 20.
    const float radius = std::min(CornerRadius * scale, std::min(r.W, r.H) / 2);
    if (Shadow && ShadowColor.a > 0)
        canvas.FillRoundedRect(r.X + ShadowOffset.x * scale, r.Y + ShadowOffset.y * scale, r.W, r.H, radius,
                               ShadowColor);
    if (Fill.a > 0) canvas.FillRoundedRect(r.X, r.Y, r.W, r.H, radius, Fill);
    if (EdgeWidth > 0 && Edge.a > 0)
        canvas.OutlineRoundedRect(r.X, r.Y, r.W, r.H, radius, std::max(1.0f, EdgeWidth * scale), Edge);
}

} // namespace Engine
