#include "engine/ui/canvas_scaler.hpp"

#include "engine/core/screen.hpp"

namespace Engine {

float CanvasScaler::ScaleFactor(int screenWidth, int screenHeight) const {
    // Blending in log space keeps the scale symmetric between the two ratios.
    const float w = std::log2(static_cast<float>(screenWidth) / ReferenceWidth);
    const float h = std::log2(static_cast<float>(screenHeight) / ReferenceHeight);
    return std::exp2(w + (h - w) * Match) * TouchFactor(static_cast<float>(screenHeight) / Screen::PixelsPerPoint);
}

} // namespace Engine
