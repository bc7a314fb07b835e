/*
 * Converts moments to and from ISO 8601 text and supplies the clocks that produce them. ToIso adds
 * the offset before splitting the count into date and time, and ParseIso subtracts it after
 * joining them, so both work on local time in between. Current returns the clock bound with Use,
 * or the system one; Use keeps a bare pointer, so a clock must stay alive while bound.
 */
#include "engine/services/wall_clock.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Engine {

namespace {

const WallClock* g_clock = nullptr;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years run from March here, so January and February count to the year before and the leap day
    // comes last.
    y -= m <= 2;
    // Rounds down for negative years too: year -1 falls in era -1, where plain division would give
    // 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the year from 1 March. For 1 May the shifted month is 2, and (153 * 2 + 2) / 5 = 61,
    // the days of March and April.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. 1970-01-01 is day 135080 of era 4: 584388 + 135080 -
    // 719468 = 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 does not run into the next
    // year early.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Month 0 is March, so 10 and 11 are January and February, which belong to the next calendar
    // year.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

int DaysInMonth(int64_t y, int m) {
    static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : DAYS[m - 1];
}

// Reads exactly `count` digits at `at`.
bool Digits(std::string_view text, size_t& at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    // Moves on only when all the digits were read.
    at += count;
    return true;
}

bool Expect(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

int64_t SteadyMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

std::string WallTime::ToIso() const {
    const int64_t localMillis = UnixMillis + static_cast<int64_t>(OffsetMinutes) * 60000;
    int64_t days = localMillis / 86400000;
    int64_t rest = localMillis % 86400000;
    // Division rounds towards zero, so a time before 1970 leaves a negative rest: -1 ms becomes
    // day -1 and 86399999 ms, or 23:59:59.999.
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    int64_t y;
    int m, d;
    CivilFromDays(days, y, m, d);
    const int seconds = static_cast<int>(rest / 1000);
    const int ticks = static_cast<int>(rest % 1000) * 10000; // 100 ns units, as the text keeps them
    // The sign is printed on its own, so -90 gives "-01:30" rather than a minus in both parts.
    const int offset = OffsetMinutes < 0 ? -OffsetMinutes : OffsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d.%07d%c%02d:%02d",
                  static_cast<long long>(y), m, d, seconds / 3600, seconds / 60 % 60, seconds % 60, ticks,
                  OffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

std::optional<WallTime> WallTime::ParseIso(std::string_view text) {
    size_t at = 0;
    int year, month, day, hour, minute, second;
    if (!Digits(text, at, 4, year) || !Expect(text, at, '-') || !Digits(text, at, 2, month) ||
        !Expect(text, at, '-') || !Digits(text, at, 2, day) || !Expect(text, at, 'T') ||
        !Digits(text, at, 2, hour) || !Expect(text, at, ':') || !Digits(text, at, 2, minute) ||
        !Expect(text, at, ':') || !Digits(text, at, 2, second))
        return std::nullopt;
    // The month is checked first because DaysInMonth uses it as a table index.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    int millis = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Digits past the third are dropped and missing ones filled with zeros below: ".5"
            // gives 500, ".1239999" gives 123.
            if (digits < 3) millis = millis * 10 + (text[at] - '0');
            ++digits;
            ++at;
        }
        if (digits == 0) return std::nullopt;
        for (size_t i = digits; i < 3; ++i)
            millis *= 10;
    }
    int offset = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const int sign = text[at] == '-' ? -1 : 1;
        ++at;
        int oh, om;
        if (!Digits(text, at, 2, oh) || !Expect(text, at, ':') || !Digits(text, at, 2, om) || oh > 14 ||
            om > 59)
            return std::nullopt;
        offset = sign * (oh * 60 + om);
    }
    if (at != text.size()) return std::nullopt;
    const int64_t local = DaysFromCivil(year, month, day) * 86400000 +
                          ((hour * 60 + minute) * 60 + second) * int64_t{1000} + millis;
    // 10:00 at +01:00 is 09:00 UTC, so the offset comes off.
    return WallTime{local - static_cast<int64_t>(offset) * 60000, offset};
}

const WallClock& WallClock::Current() {
    static const SystemWallClock system;
    return g_clock ? *g_clock : system;
}

void WallClock::Use(const WallClock* clock) {
    g_clock = clock;
}

WallTime SystemWallClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    const int64_t millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The offset in force at this very moment, daylight saving included, turned from seconds into
    // minutes.
    return {millis, static_cast<int>(local.tm_gmtoff / 60)};
}

SetWallClock::SetWallClock(WallTime start, bool running) : _start(start), _running(running) {
    if (_running) _steadyAtStart = SteadyMillis();
}

WallTime SetWallClock::Now() const {
    if (!_running) return _start;
    // Elapsed time comes from the steady clock, so changing the machine's date does not move this
    // one.
    return {_start.UnixMillis + (SteadyMillis() - _steadyAtStart), _start.OffsetMinutes};
}

void SetWallClock::Set(WallTime time) {
    _start = time;
    // Without a new mark, the time already run would be added to the new start.
    if (_running) _steadyAtStart = SteadyMillis();
}

} // namespace Engine
