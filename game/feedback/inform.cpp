/*
 * Animates a pooled message panel from a single age value. Enabling the object starts a tween that
 * advances the age in real time and returns the object to its pool at the end. Draw derives the
 * slide, the fade and the layout from that age, so it keeps no animation state of its own.
 */
#include "game/feedback/inform.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/palette.hpp"
#include "game/combat/factory.hpp"
#include "game/foundation/game_names.hpp"

#include <algorithm>
#include <cmath>

namespace Valdrin::Misc {

const char* Inform::TypeName(Utilities::InformType type) {
    switch (type) {
    case Utilities::InformType::Information:
        return "Information";
    case Utilities::InformType::Warning:
        return "Warning";
    case Utilities::InformType::Alert:
        return "Alert";
    }
    return "Alert";
}

void Inform::OnCreate() {
    ScreenSpace = true;
}

// An empty content is resolved at once from the current type, so the type must be set before this
// call.
void Inform::SetContent(std::string_view content) {
    contentText = content.empty() ? TypeName(type) : std::string(content);
}

void Inform::OnEnabled() {
    _age = 0;
    _show.Kill();
    // Real time: toasts also come up over a paused game.
    _show = GetWorld()
                .GetTweens()
                .Value(
                    0, TotalTime(), TotalTime(), [this](float a) { _age = a; }, Engine::UseOf(*this))
                .SetEase(Engine::Ease::Linear)
                .SetUnscaled()
                .OnComplete([this] { AutoPool(); });
}

void Inform::OnDisabled() {
    _show.Kill();
}

void Inform::AutoPool() {
    if (!IsDestroyed())
        Manager::Factory::Instance().DestroyItem(&Object(), Utilities::GameConst::INFROM_POOL);
}

void Inform::Draw(const Engine::DrawContext& ctx) {
    if (contentText.empty()) return;
    const auto& pal = Engine::Palette::Default();
    auto& canvas = ctx.Paint;
    const float s = ctx.UiScale;
    float slide = std::clamp(_age / SlideTime, 0.0f, 1.0f);
    // Cubic ease-out: halfway through the slide the panel has already covered 0.875 of its way.
    slide = 1 - (1 - slide) * (1 - slide) * (1 - slide);
    // Stays at 1 until only FadeTime is left: with the default times the fade starts at 1.85 s and
    // ends at 2.2 s.
    float alpha = std::clamp((TotalTime() - _age) / FadeTime, 0.0f, 1.0f);
    if (alpha <= 0) return;

    const float pad = 80 * s, maxW = MaxWidth * s;
    int textPx = static_cast<int>(std::lround(static_cast<float>(TextSize) * s));
    Engine::Vec2 size = canvas.MeasureText(contentText, textPx, true);
    if (size.x + pad > maxW && size.x > 0) {
        textPx = std::max(1, static_cast<int>(static_cast<float>(textPx) * (maxW - pad) / size.x));
        size = canvas.MeasureText(contentText, textPx, true);
    }
    const float w = size.x + pad;
    const float h = std::max(size.y, static_cast<float>(canvas.LineHeight(textPx, true))) + 36 * s;
    const float cx = static_cast<float>(ctx.View.PixelWidth()) / 2;
    const float restY = RestTop * s;
    // Records the resting place, not the sliding one, so it holds steady while the panel moves.
    _restRect = {cx - w / 2, restY, w, h};
    // At slide 0 the panel sits just above the screen, its bottom edge at the top; at slide 1 y
    // equals restY.
    const float y = -h + (restY + h) * slide;
    const float r = h * 0.45f;

    canvas.PushAlpha(alpha);
    canvas.FillRoundedRect(cx - w / 2 + 4 * s, y + 6 * s, w, h, r, pal.Shadow);
    canvas.FillRoundedRect(cx - w / 2, y, w, h, r, pal.UiPanel);
    canvas.OutlineRoundedRect(cx - w / 2, y, w, h, r, 4 * s, Edge);
    canvas.FillCircle({cx - w / 2 + 30 * s, y + h / 2}, 9 * s, Edge);
    canvas.DrawText(contentText, cx + 12 * s, y + (h - canvas.LineHeight(textPx, true)) / 2, textPx,
                    pal.TextLight, Engine::TextAlign::Center, true);
    canvas.PopAlpha();
}

} // namespace Valdrin::Misc
