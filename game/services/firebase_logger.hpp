#pragma once

#include "engine/services/analytics.hpp"
#include "game/foundation/enums.hpp"

#include <string_view>

namespace Valdrin::ThirdSDK {

// Stands in for Firebase's event logging: here it writes the local event log (and the trace).
// The only place that sends analytics events. Sends nothing until InitFirebase has heard that
// the service is usable; earlier events are dropped, not queued.
class FirebaseLogger {
public:
    static constexpr const char* EVENT_LEVEL_STATUS = "level_status";
    static constexpr const char* EVENT_WATCH_FULL_SCREEN = "watch_full_screen";
    static constexpr const char* EVENT_WATCH_REWARDED_VIDEO = "watch_rewarded_video";
    static constexpr const char* EVENT_WATCH_REWARDED_VIDEO_SUCCESS = "watch_rewarded_video_success";
    static constexpr const char* EVENT_WATCH_REWARDED_VIDEO_SKIP = "watch_rewarded_video_skip";
    static constexpr const char* EVENT_SHOW_BANNER = "show_banner";

    // An event without parameters.
    static void Log(std::string_view eventName);
    static void Log(std::string_view eventName, const Engine::AnalyticsParams& params);
    // "level_status" with one parameter: named by the level in decimal, valued "Start", "Win"
    // or "Lose".
    static void LogLevel(int level, Utilities::LogLevelStatus status);

private:
    static void Send(std::string_view eventName, const Engine::AnalyticsParams& params);
};

} // namespace Valdrin::ThirdSDK
