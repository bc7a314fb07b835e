#pragma once

#include "engine/services/analytics.hpp"

#include <string>
#include <vector>

namespace Engine {

// Remembers every event instead of sending it: for tests. The dependency check answers with
// `Status`, at once or, with `AnswerLater`, only when Answer() is called.
class RecordingAnalytics : public Analytics {
public:
    struct Event {
        std::string Name;
        AnalyticsParams Params;
        bool operator==(const Event&) const = default;
    };

    void CheckDependencies(std::function<void(AnalyticsStatus)> answer) override {
        ++Checks;
        if (AnswerLater) {
            _pending = std::move(answer);
            return;
        }
        if (answer) answer(Status);
    }
    // Delivers a held answer; false when none is waiting.
    bool Answer() {
        if (!_pending) return false;
        auto answer = std::move(_pending);
        _pending = nullptr;
        answer(Status);
        return true;
    }
    void LogEvent(std::string_view name, const AnalyticsParams& params) override {
        Events.push_back({std::string(name), params});
    }
    using Analytics::LogEvent;

    AnalyticsStatus Status = AnalyticsStatus::Available;
    bool AnswerLater = false;
    int Checks = 0;
    std::vector<Event> Events;

private:
    std::function<void(AnalyticsStatus)> _pending;
};

} // namespace Engine
