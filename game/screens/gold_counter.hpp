#pragma once

#include "engine/render/drawable.hpp"
#include "engine/timing/tween.hpp"
#include "engine/ui/layout_sheet.hpp"

namespace Engine {
class CanvasScaler;
}

namespace Valdrin::UI {

// The fight's one gold counter, in its top-left corner: a rounded panel with a coin and the
// player's gold, counting to each new total in game time, so a pause freezes it. Its object sits
// on the coin icon, in screen pixels, so the coins' flight target is the object itself
// (GoldTransfer::target).
class GoldCounter : public Engine::Drawable {
public:
    static constexpr float COUNT_SECONDS = 0.2f;

    // Where and how it draws, from the HUD's layout: "position" (the panel's top-left corner from
    // the screen's), "height", "min_width", "coin_radius", "text_size" and the colours "color"
    // (panel), "edge" and "text_color". Reference units of the 1920 x 1080 canvas.
    void SetLayout(const Engine::WidgetLayout& layout);

    // Where the coins fly: the coin icon's centre in pixels, and through the camera in the world.
    Engine::Vec2 AnchorScreenPosition() const;
    Engine::Vec2 AnchorWorldPosition() const;
    // The number on the panel (mid-count while a change animates).
    int ShownGold() const { return static_cast<int>(_shown + 0.5f); }

    void Draw(const Engine::DrawContext& ctx) override;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override { Layout(); }

private:
    void OnGoldChange(int valueChange);
    float UiScale();
    // Keeps the object on the coin icon for the current screen size.
    void Layout();

    Engine::Vec2 _corner;
    float _panelHeight = 0;
    float _panelMinWidth = 0;
    float _coinRadius = 0;
    int _textSize = 0;
    Engine::Color _fill;
    Engine::Color _edge;
    Engine::Color _text;
    Engine::Ref<Engine::CanvasScaler> _scaler;
    float _shown = 0;
    float _coinPunch = 0;
    Engine::TweenHandle _count;
    Engine::TweenHandle _punch;
};

} // namespace Valdrin::UI
