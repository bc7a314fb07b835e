/*
 * Picks the first device that can rumble and turns each request into one strength and length for
 * SDL. Open takes a reference on SDL's haptic subsystem, which the returned object holds until its
 * destructor gives it back.
 */
#include "engine/services/sdl_haptics.hpp"

#include <SDL.h>

namespace Engine {

SdlHaptics::Rumble SdlHaptics::RumbleFor(HapticKind kind) {
    switch (kind) {
    case HapticKind::Selection: return {0.25f, 15};
    case HapticKind::Success: return {0.5f, 60};
    case HapticKind::Warning: return {0.65f, 90};
    case HapticKind::Failure: return {0.85f, 140};
    case HapticKind::LightImpact: return {0.3f, 20};
    case HapticKind::MediumImpact: return {0.55f, 35};
    case HapticKind::HeavyImpact: return {0.9f, 50};
    case HapticKind::None: break;
    }
    return PLAIN_VIBRATION;
}

std::unique_ptr<SdlHaptics> SdlHaptics::Open() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        // SDL plays a simple rumble only on a device set up by SDL_HapticRumbleInit.
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0)
            return std::unique_ptr<SdlHaptics>(new SdlHaptics(device));
        SDL_HapticClose(device);
    }
    // No object was made to release the subsystem later, so it is released here.
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

SdlHaptics::~SdlHaptics() {
    // If SDL was shut down first, its haptic devices went with it and nothing is left to close.
    if (SDL_WasInit(SDL_INIT_HAPTIC)) {
        SDL_HapticClose(_device);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

void SdlHaptics::Play(HapticKind kind) { Run(RumbleFor(kind)); }

void SdlHaptics::Vibrate() { Run(PLAIN_VIBRATION); }

void SdlHaptics::Run(Rumble rumble) { SDL_HapticRumblePlay(_device, rumble.Strength, rumble.Milliseconds); }

} // namespace Engine
