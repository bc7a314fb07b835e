/*
 * Collects the live drawables of a world, sorts them and draws them in that order with one shared
 * context, which also gives them the camera's unit and point conversions.
 */
#include "engine/render/drawable.hpp"

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"

#include <algorithm>
#include <vector>

namespace Engine {

float DrawContext::Pixels(float worldUnits) const { return worldUnits * View.PixelsPerUnit(); }

Vec2 DrawContext::ToScreen(Vec2 world) const { return View.WorldToScreen(world); }

namespace {
struct Entry {
    bool Screen;
    int Order;
    size_t Index;
    Drawable* D;
};
} // namespace

void DrawWorld(World& world, Canvas& canvas, const Camera& camera, float uiScale) {
    // Kept between frames so drawing allocates nothing once warmed up.
    static std::vector<Entry> entries;
    entries.clear();
    for (auto& o : world.Objects()) {
        if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
        for (auto& c : o->Components())
            if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->IsLive())
                entries.push_back({d->ScreenSpace, d->SortingOrder, entries.size(), d});
    }
    // World-space entries come first, then lower orders. std::sort may reorder equal elements, so
    // Index breaks ties by collection order, which stops overlapping drawables from swapping
    // between frames.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.Screen != b.Screen) return !a.Screen;
        if (a.Order != b.Order) return a.Order < b.Order;
        return a.Index < b.Index;
    });
    DrawContext ctx{canvas, camera, world.GetClock().FixedAlpha(), uiScale};
    for (const Entry& e : entries) e.D->Draw(ctx);
}

} // namespace Engine
