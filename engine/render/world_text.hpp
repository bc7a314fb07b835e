#pragma once

#include "engine/render/color.hpp"
#include "engine/render/drawable.hpp"

#include <string>

namespace Engine {

// Text placed in the world (floating value tags, labels), centred on its object, with a dark
// rim so it reads on any background.
class WorldText : public Drawable {
public:
    std::string Text;
    float Height = 1.2f; // world units
    Color Fill{255, 244, 214};
    Color Rim{40, 30, 36};
    float Opacity = 1;
    bool Bold = true;

    void Draw(const DrawContext& ctx) override;
};

} // namespace Engine
