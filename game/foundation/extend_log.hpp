#pragma once

#include <functional>
#include <sstream>
#include <string>

namespace Valdrin::Logger {

// The diagnostic log. Silent unless a sink is set (the command line's --log sets one): then and
// only then is a message formatted.
class ExtendLog {
public:
    static constexpr const char* COLOR_NORMAL = "<color=#0092cc>Valdrin Log: {0}</color>";
    static constexpr const char* COLOR_WARNING = "<color=#ffae42>Valdrin Log: {0}</color>";
    static constexpr const char* COLOR_ERROR = "<color=#cc3333>Valdrin Log: {0}</color>";

    enum class Level { Normal, Warning, Error };
    using Sink = std::function<void(Level, const std::string& formatted)>;

    static void SetSink(Sink sink) { SinkRef() = std::move(sink); }
    // Writes "valdrin [level] Valdrin Log: message" lines to standard error.
    static void RouteToStderr();
    static bool Enabled() { return static_cast<bool>(SinkRef()); }

    template <class T>
    static void Log(const T& message) { Write(Level::Normal, message); }
    template <class T>
    static void LogWarning(const T& message) { Write(Level::Warning, message); }
    template <class T>
    static void LogError(const T& message) { Write(Level::Error, message); }

    // The template of a level with the message in place of {0}.
    static std::string Format(Level level, const std::string& message);

private:
    template <class T>
    static void Write(Level level, const T& message) {
        if (!Enabled()) return;
        std::ostringstream text;
        text << message;
        SinkRef()(level, Format(level, text.str()));
    }
    static Sink& SinkRef();
};

} // namespace Valdrin::Logger
