/*
 * Draws the player's gold and animates it towards each new total. A gold change starts a tween on
 * _shown, and a gain also one on _coinPunch; Draw only reads these two values. Sizes are held in
 * reference units and scaled to pixels at the moment of use, and the object is placed anew each
 * late frame, so it follows a change of screen size.
 */
#include "game/screens/gold_counter.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "game/feedback/camera_adjustment.hpp"
#include "game/foundation/game_data.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace Valdrin::UI {

void GoldCounter::OnCreate() {
    ScreenSpace = true;
    SortingOrder = 200;
    Layout();
}

// The layout must set both the edge and the text tint, as they are dereferenced without a test.
// Placing the object at the end makes the new corner count at once.
void GoldCounter::SetLayout(const Engine::WidgetLayout& layout) {
    _corner = layout.Position;
    _panelHeight = layout.Value("height");
    _panelMinWidth = layout.Value("min_width");
    _coinRadius = layout.Value("coin_radius");
    _textSize = layout.TextSize;
    _fill = layout.Tint;
    _edge = *layout.Edge;
    _text = *layout.TextTint;
    Layout();
}

void GoldCounter::OnEnabled() {
    // Takes the total without counting: changes made while the counter was disabled were not
    // heard.
    _shown = static_cast<float>(Manager::GameData::Instance().Gold());
    Manager::GameData::OnGoldChange.SubscribeWhileLive(this, [this](int change) { OnGoldChange(change); });
}

void GoldCounter::OnDisabled() {
    _count.Kill();
    _punch.Kill();
    // A killed punch stops wherever it was, and the coin would stay swollen when the counter comes
    // back.
    _coinPunch = 0;
}

// The event comes with the new total already stored, so the count starts at the total less the
// change: a gain of 20 that makes 120 counts from 100. A loss counts down without the coin's pop.
void GoldCounter::OnGoldChange(int valueChange) {
    const int gold = Manager::GameData::Instance().Gold();
    _count.Kill();
    // Game time: a paused fight holds the number where it stood.
    _count = GetWorld()
                 .GetTweens()
                 .Value(static_cast<float>(gold - valueChange), static_cast<float>(gold), COUNT_SECONDS,
                        [this](float v) { _shown = v; }, this)
                 .SetEase(Engine::Ease::OutQuad);
    if (valueChange > 0) {
        _punch.Kill();
        _punch = GetWorld()
                     .GetTweens()
                     .Value(1, 0, 0.25f, [this](float v) { _coinPunch = v; }, this)
                     .SetEase(Engine::Ease::OutQuad);
    }
}

float GoldCounter::UiScale() {
    // Looked up again only when lost: the search walks every object of the scene.
    if (!_scaler) _scaler = GetWorld().FindComponent<Engine::CanvasScaler>();
    // A scene without a scaler draws at one pixel per reference unit.
    return _scaler ? _scaler->ScaleFactor(Engine::Screen::Width, Engine::Screen::Height) : 1.0f;
}

// Must give the same point as the coin's centre in Draw. Corner (20, 20) and height 60 at scale
// 0.5 give (25, 25).
void GoldCounter::Layout() {
    const float s = UiScale();
    GetTransform().SetPosition({(_corner.x + _panelHeight / 2) * s, (_corner.y + _panelHeight / 2) * s});
}

Engine::Vec2 GoldCounter::AnchorScreenPosition() const { return GetTransform().Position(); }

// Prefers the adjusted camera, then the main one; with neither, the result is a default vector.
Engine::Vec2 GoldCounter::AnchorWorldPosition() const {
    Engine::Camera* cam = Utilities::CameraAdjustment::HasInstance() ? Utilities::CameraAdjustment::Instance().Cam()
                                                                      : nullptr;
    if (!cam) cam = Engine::Camera::Main();
    return cam ? cam->ScreenToWorld(AnchorScreenPosition()) : Engine::Vec2{};
}

void GoldCounter::Draw(const Engine::DrawContext& ctx) {
    const auto& pal = Engine::Palette::Default();
    auto& canvas = ctx.Paint;
    const float s = ctx.UiScale;
    const int textPx = static_cast<int>(std::lround(static_cast<float>(_textSize) * s));
    const std::string text = std::to_string(ShownGold());

    const float height = _panelHeight * s;
    const float left = _corner.x * s, top = _corner.y * s;
    const Engine::Vec2 textSize = canvas.MeasureText(text, textPx, true);
    // Room for the coin, the number and a margin. At height 60 a number 80 wide needs 60 + 80 + 27
    // = 167, and the minimum width holds for shorter ones.
    const float width = std::max(_panelMinWidth * s, height + textSize.x + height * 0.45f);
    const float radius = height / 2;

    canvas.FillRoundedRect(left + 3 * s, top + 4 * s, width, height, radius, pal.Shadow);
    canvas.FillRoundedRect(left, top, width, height, radius, _fill);
    canvas.OutlineRoundedRect(left, top, width, height, radius, 3 * s, _edge);

    // The coin, drawn like the ones that fly here, with a little pop as each one lands.
    const Engine::Vec2 c{left + radius, top + radius};
    // The rim, face and highlight are all fractions of r, so the whole coin grows together, by 18%
    // at the start of a pop.
    const float r = _coinRadius * s * (1 + 0.18f * _coinPunch);
    const Engine::Color rim = pal.Gold.Darker(0.35f);
    canvas.FillCircle(c, r, rim);
    canvas.FillCircle(c, r * 0.8f, pal.Gold);
    canvas.OutlineCircle(c, r * 0.52f, 2.5f * s, pal.Gold.Darker(0.18f));
    canvas.FillCircle(c + Engine::Vec2{-r * 0.32f, -r * 0.32f}, r * 0.2f, pal.Gold.Lighter(0.6f));

    const float textX = left + height + height * 0.1f;
    const float textY = top + (height - static_cast<float>(canvas.LineHeight(textPx, true))) / 2;
    canvas.DrawText(text, textX + 2 * s, textY + 3 * s, textPx, pal.Shadow, Engine::TextAlign::Left, true);
    canvas.DrawText(text, textX, textY, textPx, _text, Engine::TextAlign::Left, true);
}

} // namespace Valdrin::UI
