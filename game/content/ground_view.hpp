#pragma once

#include "engine/render/drawable.hpp"

#include <vector>

namespace Valdrin::Content {

// The arena floor: earth from the ground line down past the bottom of the view, a grass lip and
// a few stones, drawn across whatever width the camera shows.
class GroundView : public Engine::Drawable {
public:
    float GroundY = -12;
    void Draw(const Engine::DrawContext& ctx) override;

private:
    std::vector<Engine::Vec2> _tufts;
};

} // namespace Valdrin::Content
