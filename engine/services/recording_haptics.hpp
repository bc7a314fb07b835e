#pragma once

#include "engine/services/haptics.hpp"

#include <vector>

namespace Engine {

// Remembers every request instead of vibrating: for tests and for checking a replay.
class RecordingHaptics : public Haptics {
public:
    struct Entry {
        HapticKind Kind = HapticKind::None;
        bool Plain = false; // Vibrate() rather than Play()
        bool operator==(const Entry&) const = default;
    };

    void Play(HapticKind kind) override { Played.push_back({kind, false}); }
    void Vibrate() override { Played.push_back({HapticKind::None, true}); }

    std::vector<Entry> Played;
};

} // namespace Engine
