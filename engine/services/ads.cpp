#include "engine/services/ads.hpp"

namespace Engine {

namespace {
NoAds s_none;
Ads* s_current = &s_none;
} // namespace

Ads& Ads::Current() { return *s_current; }

void Ads::Use(Ads* ads) { s_current = ads ? ads : &s_none; }

} // namespace Engine
