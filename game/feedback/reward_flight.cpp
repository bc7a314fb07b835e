/*
 * Animates a reward's confirmation from a single number, its age in seconds. OnEnabled starts a
 * linear tween that writes the age and destroys the object at the end, and Draw derives the pop,
 * the hold and the flight from it. Draw lays out the pill and stores where the icon rests, and
 * IconPosition then carries the icon from there to To. Keep that order inside Draw, or the icon
 * would start from a stale place.
 */
#include "game/feedback/reward_flight.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/ui_canvas.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace Valdrin::Misc {

namespace {

// A cubic that starts fast and settles gently: 0.5 gives 1 - 0.125 = 0.875.
float EaseOut(float t) {
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

} // namespace

void RewardFlight::OnCreate() {
    ScreenSpace = true;
    // Over the toasts: a confirmation answers the tap that was just made.
    SortingOrder = Engine::UiCanvas::DEFAULT_SORTING_ORDER + 110;
}

// Enabling again restarts from age 0, and the old tween is killed first so that two never write
// the age at once. TotalTime is read here, 1.33 s by default, so changing the three times
// afterwards does not alter a running tween.
void RewardFlight::OnEnabled() {
    _age = 0;
    _run.Kill();
    _run = GetWorld()
               .GetTweens()
               .Value(
                   0, TotalTime(), TotalTime(), [this](float a) { _age = a; }, Engine::UseOf(*this))
               .SetEase(Engine::Ease::Linear)
               .SetUnscaled()
               .OnComplete([this] {
                   if (!IsDestroyed()) GetWorld().Destroy(&Object());
               });
}

void RewardFlight::OnDisabled() {
    _run.Kill();
}

Engine::Vec2 RewardFlight::IconPosition() const {
    // Slow off the pill, fast into its place, where it rests for the last part of the flight.
    const float fly = std::clamp((_age - PopTime - HoldTime) / (FlyTime * ARRIVE), 0.0f, 1.0f);
    // Squaring gives the slow start. At age 1.0 with the default times, fly is 0.22 / 0.4675 =
    // 0.47 and the icon has covered 0.22 of the way.
    const float t = fly * fly;
    // Until it is drawn (never, headless) the pill's place is taken as where it was won.
    const Engine::Vec2 rest = _drawn ? _iconRest : From;
    // A little arc upwards on the way.
    const float lift = std::sin(fly * Engine::PI) * 0.25f * std::fabs(To.x - rest.x);
    // The lift is subtracted because y grows downwards on the screen; it is zero at both ends.
    return {rest.x + (To.x - rest.x) * t, rest.y + (To.y - rest.y) * t - lift};
}

void RewardFlight::DrawIcon(Engine::Canvas& canvas, Engine::Vec2 at, float radius) const {
    const auto& pal = Engine::Palette::Default();
    if (Kind == Icon::Coin) {
        canvas.FillCircle(at, radius, pal.Gold);
        canvas.OutlineCircle(at, radius, radius * 0.16f, pal.Gold.Darker(0.35f));
        canvas.FillCircle(at + Engine::Vec2{-radius * 0.25f, -radius * 0.25f}, radius * 0.25f,
                          pal.Gold.Lighter(0.5f));
        return;
    }
    // A gem for goods: a diamond with a lit facet.
    const std::array<Engine::Vec2, 4> gem{
        Engine::Vec2{at.x, at.y - radius}, Engine::Vec2{at.x + radius * 0.8f, at.y},
        Engine::Vec2{at.x, at.y + radius}, Engine::Vec2{at.x - radius * 0.8f, at.y}};
    canvas.FillPolygon(gem, Edge);
    canvas.OutlinePolygon(gem, radius * 0.14f, Edge.Darker(0.4f));
    // The facet spans the top and right corners and the centre, so it lights the upper right
    // quarter and goes on last.
    const std::array<Engine::Vec2, 3> facet{gem[0], gem[1], at};
    canvas.FillPolygon(facet, Edge.Lighter(0.45f));
}

void RewardFlight::Draw(const Engine::DrawContext& ctx) {
    if (Text.empty()) return;
    const auto& pal = Engine::Palette::Default();
    auto& canvas = ctx.Paint;
    const float s = ctx.UiScale;
    const float pop = EaseOut(std::clamp(_age / PopTime, 0.0f, 1.0f));
    const float flying = std::clamp((_age - PopTime - HoldTime) / FlyTime, 0.0f, 1.0f);

    const float h = Height * s, pad = h * 1.4f;
    int textPx = static_cast<int>(std::lround(static_cast<float>(TextSize) * s));
    Engine::Vec2 size = canvas.MeasureText(Text, textPx, true);
    const float widest = MaxWidth * s;
    // Shrinks the text, not the padding or the height. At scale 1 the padding is 117.6, so text
    // 1000 wide at size 40 becomes 40 x 782.4 / 1000, cut to 31, and is measured again.
    if (size.x + pad > widest && size.x > 0) {
        textPx = std::max(1, static_cast<int>(static_cast<float>(textPx) * (widest - pad) / size.x));
        size = canvas.MeasureText(Text, textPx, true);
    }
    const float w = size.x + pad;
    // The pill rises a little as it pops, and stays on screen whatever the button's place.
    const float screenW = static_cast<float>(ctx.View.PixelWidth());
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
    // requires, when the pill is wider than the screen. On a 1080 pixel screen a 400 pixel pill
    // won at x 1000 is centred at 880.
    const float cx = std::clamp(From.x, w / 2, std::max(w / 2, screenW - w / 2));
    const float cy = std::max(h / 2, From.y - h * 0.6f * pop);
    const float x = cx - w / 2, y = cy - h / 2, r = h * 0.5f;
    _iconRest = {x + h * 0.55f, cy};
    _drawn = true;

    const float pillAlpha = pop * (1 - flying);
    if (pillAlpha > 0) {
        canvas.PushAlpha(pillAlpha);
        canvas.FillRoundedRect(x + 4 * s, y + 6 * s, w, h, r, pal.Shadow);
        canvas.FillRoundedRect(x, y, w, h, r, pal.UiPanel);
        canvas.OutlineRoundedRect(x, y, w, h, r, 4 * s, Edge);
        canvas.DrawText(Text, x + h * 1.05f + size.x / 2,
                        cy - static_cast<float>(canvas.LineHeight(textPx, true)) / 2, textPx, pal.TextLight,
                        Engine::TextAlign::Center, true);
        canvas.PopAlpha();
    }
    // Grows with the pop, swells in mid-flight and ends smaller. With a pill 84 high it is 26.9 at
    // rest, 29.2 halfway and 14.8 at the end. At age 0 it is zero and no icon is drawn.
    const float radius = h * 0.32f * (pop + 0.4f * std::sin(flying * Engine::PI)) * (1 - 0.45f * flying);
    if (radius > 0) DrawIcon(canvas, IconPosition(), radius);
}

} // namespace Valdrin::Misc
