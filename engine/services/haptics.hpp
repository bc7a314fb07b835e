#pragma once

#include <cstdint>

namespace Engine {

// The values are the platform's haptic pattern numbers.
enum class HapticKind : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7, // no pattern: a plain vibration
};

const char* ToString(HapticKind kind);

// Haptic feedback of the device. The program installs one implementation with Use(); until it
// does (and whenever there is no haptic device) the silent one answers.
class Haptics {
public:
    virtual ~Haptics() = default;

    // A short pattern of the given kind; None plays a plain vibration.
    virtual void Play(HapticKind kind) = 0;
    // The device's standard vibration.
    virtual void Vibrate() = 0;

    static Haptics& Current();
    // Null goes back to the silent one. The caller keeps ownership and must unbind before the
    // object goes.
    static void Use(Haptics* haptics);
};

class SilentHaptics : public Haptics {
public:
    void Play(HapticKind) override {}
    void Vibrate() override {}
};

} // namespace Engine
