#pragma once

namespace Valdrin::Utilities {

// A calendar date and time as stored, with no time-zone conversion.
struct DateTime {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

} // namespace Valdrin::Utilities
