#pragma once

#include "engine/render/color.hpp"
#include "engine/render/drawable.hpp"

#include <string>
#include <vector>

namespace Valdrin::Misc {

// One background picture, drawn from shapes: sky, sun, two bands of hills.
struct BackgroundPicture {
    std::string Name;
    Engine::Color SkyTop;
    Engine::Color SkyBottom;
    Engine::Color Sun;
    Engine::Vec2 SunPosition;   // world units, relative to the field centre
    float SunRadius = 3;        // world units
    Engine::Color FarHills;
    Engine::Color NearHills;
    float FarHillsHeight = 8;   // world units above the ground line
    float NearHillsHeight = 4;
    float Roughness = 1;        // 0 smooth plains .. 2 jagged ridges
};

// Draws the chosen picture behind everything, filling whatever the camera shows.
class BackgroundView : public Engine::Drawable {
public:
    float GroundY = -12; // world y of the arena's ground line

    void SetPicture(const BackgroundPicture& picture) { _picture = picture; }
    const BackgroundPicture& Picture() const { return _picture; }
    void Draw(const Engine::DrawContext& ctx) override;

private:
    void DrawHills(const Engine::DrawContext& ctx, float height, float phase, Engine::Color color);

    BackgroundPicture _picture;
    std::vector<Engine::Vec2> _points;
};

} // namespace Valdrin::Misc
