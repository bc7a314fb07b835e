#pragma once

#include "engine/core/math.hpp"
#include "engine/render/color.hpp"
#include "engine/render/drawable.hpp"
#include "engine/timing/tween.hpp"

#include <string>

namespace Valdrin::Misc {

// A reward's confirmation: a pill naming what was gained pops up where it was won, holds a
// moment, then its icon flies to where the gain went (the gold, the inventory), shrinking, and
// the pill fades. It runs on real time, over every popup, and destroys itself at the end.
class RewardFlight : public Engine::Drawable {
public:
    enum class Icon { Coin, Item };
    // The share of FlyTime the icon takes to arrive; it shrinks away in place for the rest.
    static constexpr float ARRIVE = 0.85f;

    std::string Text;
    Icon Kind = Icon::Coin;
    // Screen pixels.
    Engine::Vec2 From;
    Engine::Vec2 To;
    Engine::Color Edge{255, 196, 60};
    float PopTime = 0.18f;
    float HoldTime = 0.6f;
    float FlyTime = 0.55f;
    // Reference units: the pill's height, its widest, its text.
    float Height = 84;
    float MaxWidth = 900;
    int TextSize = 40;

    float TotalTime() const { return PopTime + HoldTime + FlyTime; }
    float Age() const { return _age; }
    // Where the icon is now, in pixels: on the pill until the flight, then on its way to To.
    Engine::Vec2 IconPosition() const;

    void Draw(const Engine::DrawContext& ctx) override;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void DrawIcon(Engine::Canvas& canvas, Engine::Vec2 at, float radius) const;

    float _age = 0;
    // The icon's place on the pill as last drawn.
    Engine::Vec2 _iconRest;
    bool _drawn = false;
    Engine::TweenHandle _run;
};

} // namespace Valdrin::Misc
