#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// What the analytics service answers when asked whether it can run.
enum class AnalyticsStatus {
    Available,
    UnavailableMissing, // the service or its storage is not there
    UnavailableOther,   // anything else, and the answer before any check
};

const char* ToString(AnalyticsStatus status);

struct AnalyticsParam {
    std::string Name;
    std::string Value;
    bool operator==(const AnalyticsParam&) const = default;
};
using AnalyticsParams = std::vector<AnalyticsParam>;

// The analytics service. The program installs one implementation with Use(); until it does the
// offline one answers "not available" and drops everything.
class Analytics {
public:
    virtual ~Analytics() = default;

    // Checks (and where it can, fixes) what the service needs, then calls `answer` once. The
    // answer always arrives on the main thread, possibly during a later frame.
    virtual void CheckDependencies(std::function<void(AnalyticsStatus)> answer) = 0;
    virtual void LogEvent(std::string_view name, const AnalyticsParams& params) = 0;
    void LogEvent(std::string_view name) { LogEvent(name, {}); }

    static Analytics& Current();
    // Null goes back to the offline one. The caller keeps ownership and must unbind before the
    // object goes.
    static void Use(Analytics* analytics);
};

class OfflineAnalytics : public Analytics {
public:
    void CheckDependencies(std::function<void(AnalyticsStatus)> answer) override {
        if (answer) answer(AnalyticsStatus::UnavailableOther);
    }
    void LogEvent(std::string_view, const AnalyticsParams&) override {}
    using Analytics::LogEvent;
};

// Keeps the events on this machine: one JSON object per line in `analytics.jsonl` of a folder,
// {"time": ISO 8601 UTC, "name": ..., "params": {...}}, flushed line by line so a crash loses at
// most the event being written. A reopened log appends.
class LocalAnalytics : public Analytics {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // Creates the folder if needed. When the file cannot be opened the check answers
    // UnavailableMissing and events are dropped.
    explicit LocalAnalytics(const std::filesystem::path& folder);
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void CheckDependencies(std::function<void(AnalyticsStatus)> answer) override;
    void LogEvent(std::string_view name, const AnalyticsParams& params) override;
    using Analytics::LogEvent;

    // Called after each line reaches the file (a browser copies the file to lasting storage).
    void SetWriteListener(std::function<void()> listener) { _writeListener = std::move(listener); }
    bool IsOpen() const { return _file != nullptr; }
    const std::filesystem::path& FilePath() const { return _path; }

    // The wall clock as "2024-05-01T12:34:56.789Z".
    static std::string NowUtc();

private:
    std::filesystem::path _path;
    std::FILE* _file = nullptr;
    std::function<void()> _writeListener;
};

} // namespace Engine
