#pragma once

#include "engine/core/component.hpp"

#include <cmath>

namespace Engine {

// Scales screen-space interface made for a reference resolution to the real screen. Match 0
// follows the width, 1 the height, values between blend the two.
class CanvasScaler : public Component {
public:
    float ReferenceWidth = 1920;
    float ReferenceHeight = 1080;
    float Match = 0;

    float ScaleFactor(int screenWidth, int screenHeight) const {
        // Blending in log space keeps the scale symmetric between the two ratios.
        float w = std::log2(static_cast<float>(screenWidth) / ReferenceWidth);
        float h = std::log2(static_cast<float>(screenHeight) / ReferenceHeight);
        return std::exp2(w + (h - w) * Match);
    }
};

} // namespace Engine
