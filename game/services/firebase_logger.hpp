#pragma once

#include "game/foundation/enums.hpp"

namespace Valdrin::ThirdSDK {

// Reports level outcomes to analytics. Until the analytics log is built this only takes the
// calls, so the fights already report where they must.
struct FirebaseLogger {
    static void LogLevel(int /*level*/, Utilities::LogLevelStatus /*status*/) {}
};

} // namespace Valdrin::ThirdSDK
