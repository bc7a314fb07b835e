/*
 * Every call ends in Send, which drops the event while analytics are off, then logs it and, if
 * tracing is on, also emits it as one "analytics" trace line.
 */
#include "game/services/firebase_logger.hpp"

#include "engine/core/trace.hpp"
#include "game/services/init_firebase.hpp"

#include <string>

namespace Valdrin::ThirdSDK {

void FirebaseLogger::Log(std::string_view eventName) { Send(eventName, {}); }

void FirebaseLogger::Log(std::string_view eventName, const Engine::AnalyticsParams& params) {
    Send(eventName, params);
}

void FirebaseLogger::LogLevel(int level, Utilities::LogLevelStatus status) {
    Send(EVENT_LEVEL_STATUS, {{std::to_string(level), Utilities::ToString(status)}});
}

void FirebaseLogger::Send(std::string_view eventName, const Engine::AnalyticsParams& params) {
    if (!InitFirebase::IsFirebaseInitialized()) return;
    Engine::Analytics::Current().LogEvent(eventName, params);
    if (Engine::Trace::On()) {
        // Ordered, so the trace shows the parameters in the order given; of two with the same name
        // only the later value stays.
        auto fields = nlohmann::ordered_json::object();
        for (const auto& p : params) fields[p.Name] = p.Value;
        Engine::Trace::Emit("analytics", {{"name", eventName}, {"params", fields}});
    }
}

} // namespace Valdrin::ThirdSDK
