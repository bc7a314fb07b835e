/*
 * Turns diagnostic messages into colour-tagged text and holds the single sink that receives them.
 * The standard error route removes those tags again before printing.
 */
#include "game/foundation/extend_log.hpp"

#include <cstdio>

namespace Valdrin::Logger {

// Built on first use, so even code running during static initialisation finds a constructed, empty
// sink.
ExtendLog::Sink& ExtendLog::SinkRef() {
    static Sink sink;
    return sink;
}

std::string ExtendLog::Format(Level level, const std::string& message) {
    std::string text = level == Level::Normal ? COLOR_NORMAL : level == Level::Warning ? COLOR_WARNING : COLOR_ERROR;
    // Each template must contain {0}: without it, find returns npos and replace throws.
    text.replace(text.find("{0}"), 3, message);
    return text;
}

void ExtendLog::RouteToStderr() {
    SetSink([](Level level, const std::string& formatted) {
        // A terminal shows no colour markup: keep the text between the tags.
        std::string plain = formatted;
        auto open = plain.find('>');
        // Searching from the end keeps a closing tag inside the message itself.
        auto close = plain.rfind("</color>");
        if (open != std::string::npos && close != std::string::npos && close > open)
            plain = plain.substr(open + 1, close - open - 1);
        const char* name = level == Level::Normal ? "info" : level == Level::Warning ? "warning" : "error";
        std::fprintf(stderr, "valdrin [%s] %s\n", name, plain.c_str());
    });
}

} // namespace Valdrin::Logger
