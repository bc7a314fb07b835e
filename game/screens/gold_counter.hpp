#pragma once

#include "engine/render/drawable.hpp"
#include "engine/timing/tween.hpp"

namespace Engine {
class CanvasScaler;
}

namespace Valdrin::UI {

// The gold counter in the top-left corner of the fight: a rounded panel with a coin and the
// player's gold, counting to each new total. Its object sits on the coin icon, in screen pixels,
// so the coins' flight target is the object itself (GoldTransfer::target).
class GoldCounter : public Engine::Drawable {
public:
    // Layout in pixels at the 1920 x 1080 reference, scaled with the interface.
    static constexpr float MARGIN = 28;
    static constexpr float PANEL_HEIGHT = 78;
    static constexpr float PANEL_MIN_WIDTH = 220;
    static constexpr float COIN_RADIUS = 27;
    static constexpr int TEXT_SIZE = 44;
    static constexpr float COUNT_SECONDS = 0.2f;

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

    Engine::Ref<Engine::CanvasScaler> _scaler;
    float _shown = 0;
    float _coinPunch = 0;
    Engine::TweenHandle _count;
    Engine::TweenHandle _punch;
};

} // namespace Valdrin::UI
