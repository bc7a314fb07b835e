#pragma once

#include "engine/core/component.hpp"

#include <cmath>

namespace Engine {

// Scales screen-space interface made for a reference resolution to the real screen. Match 0
// follows the width, 1 the height, values between blend the two.
//
// A screen whose height in points is at most SmallScreenPoints (a phone held sideways) takes its
// interface SmallScreenScale times larger, so fingers meet buttons of a finger's size; larger
// screens keep the reference look.
class CanvasScaler : public Component {
public:
    float ReferenceWidth = 1920;
    float ReferenceHeight = 1080;
    float Match = 0;
    float SmallScreenPoints = 0; // points; 0: no screen counts as small
    float SmallScreenScale = 1;

    // The extra factor of a small screen (1 for others).
    float TouchFactor(float heightPoints) const {
        return heightPoints > 0 && heightPoints <= SmallScreenPoints ? SmallScreenScale : 1.0f;
    }

    // Pixels per reference unit on a screen of that size (points from Screen::PixelsPerPoint).
    float ScaleFactor(int screenWidth, int screenHeight) const;
};

} // namespace Engine
