/*
 * Works out a banner height in pixels and holds the current ad service, with a built-in default
 * when none is set.
 */
#include "engine/services/ads.hpp"

#include <cmath>

namespace Engine {

namespace {
NoAds s_none;
Ads* s_current = &s_none;
} // namespace

int Ads::BannerHeightPixels(int screenHeight, float dpi) {
    const float d = dpi / 160;
    const float h = static_cast<float>(screenHeight);
    // At 320 dpi d is 2, so a height of 1280 lies between 800 and 1440 and gives 50 dp, or 100
    // pixels.
    const float dp = h > d * 720 ? 90.0f : h > d * 400 ? 50.0f : 32.0f;
    // Halves to even, as the platform rounds.
    return static_cast<int>(std::nearbyint(d * dp));
}

Ads& Ads::Current() { return *s_current; }

void Ads::Use(Ads* ads) { s_current = ads ? ads : &s_none; }

} // namespace Engine
