/*
 * Draws the chest afresh on each paint from the two flags and a running clock, with no stored
 * shapes. Play sets the available flag, OnFrame advances the clock, and Paint derives the bounce,
 * glow and twinkle from it. Shapes are painted back to front, so the order of the calls decides
 * what covers what: halo and rays, shadow, thrown-back lid, body, then either the glowing mouth or
 * the closed lid, lock and sparkles.
 */
#include "game/screens/chest_view.hpp"

#include "engine/core/world.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/palette.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace Valdrin::UI {

void ChestView::Play(std::string_view state) {
    if (state == CHEST_ANIM_IDLE) {
        _available = false;
    } else if (state == CHEST_ANIM_AVAILABLE) {
        _available = true;
        // The bounce follows a sine of the clock, so starting from 0 makes the chest leave from
        // the ground instead of jumping to mid-air.
        _time = 0;
    }
}

void ChestView::OnFrame() {
    _time += GetWorld().GetClock().UnscaledDeltaTime();
}

void ChestView::Paint(Engine::Canvas& canvas, const Engine::UiRect& rect, float) {
    const Engine::Palette& p = Engine::Palette::Default();
    // Sizes below are fractions of the shorter side, so the chest keeps its proportions. A 100 by
    // 200 rectangle gives s = 100 and a floor 142 below the top: 150 for the bottom of the centred
    // square, less 8.
    const float s = std::min(rect.W, rect.H);
    if (s <= 0) return;
    const float cx = rect.X + rect.W / 2;
    // The chest stands on the bottom of a square centred in its rectangle.
    const float floor = rect.Y + (rect.H + s) / 2 - s * 0.08f;
    // Outlines thin with the chest but stop at 2: a side of 200 gives 4.4, a side of 50 would give
    // 1.1 and gets 2.
    const float line = std::max(2.0f, s * 0.022f);
    const Engine::Color ink = p.Outline;
    const float pulse = 0.5f + 0.5f * std::sin(_time * 5.0f);
    // The absolute value turns each downward half of the wave into another hop, so the chest never
    // sinks below the floor. The height peaks at a twentieth of the side.
    const float bounce = _available && !Opened ? std::abs(std::sin(_time * 3.2f)) * s * 0.05f : 0;

    // Glow behind: a soft gold halo when it can be opened, a stronger one pouring from an open chest.
    if (_available || Opened) {
        const Engine::Vec2 c{cx, floor - s * 0.42f};
        const float grow = Opened ? 1.0f : 0.9f + 0.1f * pulse;
        // The circles overlap from the largest to the smallest, so their faint layers add up
        // towards the centre and the halo fades outwards.
        for (int i = 4; i >= 1; --i)
            canvas.FillCircle(c, s * 0.13f * static_cast<float>(i) * grow,
                              p.Gold.WithAlpha(Opened ? 34 : 26));
    }
    if (Opened) {
        // Rays fanning up out of the chest, turning slowly.
        for (int i = 0; i < 7; ++i) {
            // The seven rays stand 20 degrees apart, from -150 to -30, and each sways up to 4
            // degrees. Y grows downwards here, so negative angles point up.
            const float a =
                (-150 + 20 * static_cast<float>(i) + 4 * std::sin(_time * 1.5f + i)) * 3.14159265f / 180;
            const Engine::Vec2 o{cx, floor - s * 0.34f};
            const float r = s * (0.52f + 0.06f * static_cast<float>(i % 2));
            const std::array<Engine::Vec2, 3> ray{
                o, Engine::Vec2{o.x + std::cos(a - 0.07f) * r, o.y + std::sin(a - 0.07f) * r},
                Engine::Vec2{o.x + std::cos(a + 0.07f) * r, o.y + std::sin(a + 0.07f) * r}};
            canvas.FillPolygon(ray, p.Gold.Lighter(0.4f).WithAlpha(70));
        }
    }

    // Shadow on the ground.
    canvas.FillRoundedRect(cx - s * 0.44f, floor - s * 0.035f, s * 0.88f, s * 0.07f, s * 0.035f, p.Shadow);

    const float bodyW = s * 0.80f;
    const float bodyH = s * 0.36f;
    const float bodyX = cx - bodyW / 2;
    // The bounce is taken off the body's top, and the bands, lid and lock are placed from that, so
    // they rise together while the shadow stays on the floor.
    const float bodyY = floor - bodyH - bounce;
    const float bandW = s * 0.08f;
    // The bands are centred at 20% and 80% of the body's width; half a band is taken off to get
    // their left edges.
    const float bandX[2] = {bodyX + bodyW * 0.2f - bandW / 2, bodyX + bodyW * 0.8f - bandW / 2};

    if (Opened) {
        // The lid thrown back: its inside shows, dark, behind the body.
        const float lidTop = bodyY - s * 0.30f;
        const std::array<Engine::Vec2, 4> lid{Engine::Vec2{bodyX - s * 0.01f, bodyY + s * 0.02f},
                                              Engine::Vec2{bodyX + s * 0.05f, lidTop},
                                              Engine::Vec2{bodyX + bodyW - s * 0.05f, lidTop},
                                              Engine::Vec2{bodyX + bodyW + s * 0.01f, bodyY + s * 0.02f}};
        // The lid reaches slightly below the body's top edge, and the body painted later covers
        // that strip, leaving no gap between them.
        canvas.FillPolygon(lid, p.WoodDark.Darker(0.35f));
        canvas.OutlinePolygon(lid, line, ink);
        for (float x : bandX) {
            const std::array<Engine::Vec2, 4> band{
                Engine::Vec2{x, bodyY}, Engine::Vec2{x + s * 0.01f, lidTop},
                Engine::Vec2{x + bandW - s * 0.01f, lidTop}, Engine::Vec2{x + bandW, bodyY}};
            canvas.FillPolygon(band, p.MetalDark);
        }
    }

    // Body: planks, two iron bands, a dark rim.
    canvas.FillRoundedRect(bodyX, bodyY, bodyW, bodyH, s * 0.04f, p.Wood);
    canvas.FillRect(bodyX + line, bodyY + bodyH * 0.52f, bodyW - 2 * line, line * 0.8f, p.WoodDark);
    for (float x : bandX) {
        canvas.FillRect(x, bodyY, bandW, bodyH, p.Metal);
        canvas.FillCircle({x + bandW / 2, bodyY + bodyH * 0.28f}, s * 0.012f, p.MetalDark);
        canvas.FillCircle({x + bandW / 2, bodyY + bodyH * 0.75f}, s * 0.012f, p.MetalDark);
    }
    canvas.OutlineRoundedRect(bodyX, bodyY, bodyW, bodyH, s * 0.04f, line, ink);

    if (Opened) {
        // The open mouth, glowing gold from the treasure.
        canvas.FillRoundedRect(bodyX + line * 2, bodyY - s * 0.02f, bodyW - line * 4, s * 0.06f, s * 0.02f,
                               p.Gold.Lighter(0.25f));
        // An opened chest ends here, so the closed lid, lock and sparkles are left out even while
        // the available flag is still set.
        return;
    }

    // Lid: a rounded top over the body with the bands running on, then the gold lock.
    const float lidH = s * 0.22f;
    const float lidY = bodyY - lidH + s * 0.01f;
    canvas.FillRoundedRect(bodyX - s * 0.015f, lidY, bodyW + s * 0.03f, lidH, s * 0.1f,
                           p.Wood.Lighter(0.08f));
    // Squares off the lower corners of the rounded lid, so its fill meets the body in a straight
    // edge.
    canvas.FillRect(bodyX - s * 0.015f, lidY + lidH * 0.55f, bodyW + s * 0.03f, lidH * 0.45f,
                    p.Wood.Lighter(0.08f));
    for (float x : bandX)
        canvas.FillRoundedRect(x, lidY, bandW, lidH, s * 0.02f, p.Metal);
    canvas.OutlineRoundedRect(bodyX - s * 0.015f, lidY, bodyW + s * 0.03f, lidH, s * 0.1f, line, ink);
    canvas.FillRect(bodyX, bodyY - line / 2, bodyW, line, ink);

    const float lockW = s * 0.13f;
    const float lockH = s * 0.16f;
    const float lockX = cx - lockW / 2;
    // Sets the lock across the seam, with 45% of its height on the lid and the rest on the body.
    const float lockY = bodyY - lockH * 0.45f;
    const Engine::Color lockFace = _available ? p.Gold.Lighter(0.2f * pulse) : p.Gold;
    canvas.FillRoundedRect(lockX, lockY, lockW, lockH, s * 0.025f, lockFace);
    canvas.OutlineRoundedRect(lockX, lockY, lockW, lockH, s * 0.025f, line * 0.8f, ink);
    canvas.FillCircle({cx, lockY + lockH * 0.4f}, s * 0.018f, ink);
    canvas.FillRect(cx - s * 0.007f, lockY + lockH * 0.4f, s * 0.014f, lockH * 0.32f, ink);

    if (_available) {
        // Sparkles twinkling around the lid.
        const std::array<Engine::Vec2, 4> spots{Engine::Vec2{-0.42f, -0.55f}, Engine::Vec2{0.40f, -0.66f},
                                                Engine::Vec2{0.47f, -0.30f}, Engine::Vec2{-0.30f, -0.78f}};
        for (size_t i = 0; i < spots.size(); ++i) {
            // Each spot runs 1.7 radians ahead of the one before, so they do not flash together.
            // The radius swings between 40% and 100% of its full size.
            const float twinkle = 0.5f + 0.5f * std::sin(_time * 6 + static_cast<float>(i) * 1.7f);
            const float r = s * 0.035f * (0.4f + 0.6f * twinkle);
            const Engine::Vec2 c{cx + spots[i].x * s, floor + spots[i].y * s - bounce};
            // A sparkle is two thin diamonds laid across each other, this one upright and the next
            // lying flat.
            const std::array<Engine::Vec2, 4> star{
                Engine::Vec2{c.x, c.y - r}, Engine::Vec2{c.x + r * 0.35f, c.y}, Engine::Vec2{c.x, c.y + r},
                Engine::Vec2{c.x - r * 0.35f, c.y}};
            canvas.FillPolygon(star, p.Gold.Lighter(0.5f));
            const std::array<Engine::Vec2, 4> cross{
                Engine::Vec2{c.x - r, c.y}, Engine::Vec2{c.x, c.y - r * 0.35f}, Engine::Vec2{c.x + r, c.y},
                Engine::Vec2{c.x, c.y + r * 0.35f}};
            canvas.FillPolygon(cross, p.Gold.Lighter(0.5f));
        }
    }
}

} // namespace Valdrin::UI
