/*
 * Names the haptic kinds and holds the installed haptics object, with a static silent one standing
 * in for null.
 */
#include "engine/services/haptics.hpp"

namespace Engine {

namespace {
SilentHaptics s_silent;
Haptics* s_current = &s_silent;
} // namespace

const char* ToString(HapticKind kind) {
    // Indexed by the enum's value, so the order must follow HapticKind.
    static const char* const names[] = {"Selection",   "Success",      "Warning",     "Failure",
                                        "LightImpact", "MediumImpact", "HeavyImpact", "None"};
    const auto i = static_cast<int32_t>(kind);
    return i >= 0 && i < 8 ? names[i] : "Unknown";
}

Haptics& Haptics::Current() { return *s_current; }

void Haptics::Use(Haptics* haptics) { s_current = haptics ? haptics : &s_silent; }

} // namespace Engine
