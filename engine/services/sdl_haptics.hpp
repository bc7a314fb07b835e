#pragma once

#include "engine/services/haptics.hpp"

#include <memory>

struct _SDL_Haptic;

namespace Engine {

// Rumble through SDL_Haptic: the phone's vibrator on mobile, a rumbling game controller on the
// desktop. Each kind is a rumble of its own strength and length.
class SdlHaptics : public Haptics {
public:
    struct Rumble {
        float Strength; // 0..1
        uint32_t Milliseconds;
    };
    // The rumble a kind plays; None and Vibrate() play the plain vibration.
    static Rumble RumbleFor(HapticKind kind);
    static constexpr Rumble PLAIN_VIBRATION{0.75f, 400};

    // Null when there is no haptic device that can rumble.
    static std::unique_ptr<SdlHaptics> Open();
    ~SdlHaptics() override;

    void Play(HapticKind kind) override;
    void Vibrate() override;

private:
    explicit SdlHaptics(_SDL_Haptic* device) : _device(device) {}
    void Run(Rumble rumble);

    _SDL_Haptic* _device;
};

} // namespace Engine
