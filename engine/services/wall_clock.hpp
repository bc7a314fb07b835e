#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A moment of the calendar: milliseconds since 1970-01-01 UTC, and the local offset it was read
// in (what the round-trip text keeps).
struct WallTime {
    int64_t UnixMillis = 0;
    int OffsetMinutes = 0;

    // Round-trip ISO 8601 text with seven fraction digits and the offset:
    // "2026-12-24T10:00:00.0000000+01:00" (local time, then its offset from UTC).
    std::string ToIso() const;
    // Takes that text, or any "YYYY-MM-DDTHH:MM:SS" with an optional fraction and "Z" or
    // "+HH:MM"/"-HH:MM" (none reads as UTC); nothing for anything else, out-of-range fields
    // included.
    static std::optional<WallTime> ParseIso(std::string_view text);

    WallTime PlusSeconds(double seconds) const {
        return {UnixMillis + static_cast<int64_t>(seconds * 1000), OffsetMinutes};
    }
};

// The one way the game reads the date and time: tests and the command line's --clock set it,
// and nothing reads the system time behind its back.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual WallTime Now() const = 0;

    // The clock in use: the one given to Use, else the system's.
    static const WallClock& Current();
    static void Use(const WallClock* clock);
};

// The machine's own time and local offset.
class SystemWallClock : public WallClock {
public:
    WallTime Now() const override;
};

// A clock that starts where it is set and moves only when told (tests), or with the machine's
// steady clock from that moment (--clock).
class SetWallClock : public WallClock {
public:
    explicit SetWallClock(WallTime start, bool running = false);
    WallTime Now() const override;
    void Set(WallTime time);
    void AdvanceSeconds(double seconds) { _start = _start.PlusSeconds(seconds); }

private:
    WallTime _start;
    bool _running;
    int64_t _steadyAtStart = 0;
};

} // namespace Engine
