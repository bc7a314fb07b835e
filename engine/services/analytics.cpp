/*
 * Routes analytics calls to the installed implementation and provides one that appends events to a
 * local file. s_current starts at a static offline object and returns to it on Use(nullptr), so
 * Current() needs no null check. LocalAnalytics opens its file once, in the constructor, and holds
 * the handle until destruction. A failed open leaves the handle null, which the dependency check
 * reports and LogEvent takes as a reason to do nothing.
 */
#include "engine/services/analytics.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>

namespace Engine {

namespace {
OfflineAnalytics s_offline;
Analytics* s_current = &s_offline;
} // namespace

const char* ToString(AnalyticsStatus status) {
    switch (status) {
    case AnalyticsStatus::Available: return "Available";
    case AnalyticsStatus::UnavailableMissing: return "UnavailableMissing";
    case AnalyticsStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}

Analytics& Analytics::Current() { return *s_current; }

void Analytics::Use(Analytics* analytics) { s_current = analytics ? analytics : &s_offline; }

LocalAnalytics::LocalAnalytics(const std::filesystem::path& folder) : _path(folder / FILE_NAME) {
    // The error is dropped here because a folder that could not be made shows up as a failed fopen
    // below.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    _file = std::fopen(_path.string().c_str(), "ab");
}

LocalAnalytics::~LocalAnalytics() {
    if (_file) std::fclose(_file);
}

void LocalAnalytics::CheckDependencies(std::function<void(AnalyticsStatus)> answer) {
    if (answer) answer(_file ? AnalyticsStatus::Available : AnalyticsStatus::UnavailableMissing);
}

void LocalAnalytics::LogEvent(std::string_view name, const AnalyticsParams& params) {
    if (!_file) return;
    nlohmann::ordered_json line;
    line["time"] = NowUtc();
    line["name"] = name;
    // A parameter name that occurs twice keeps its last value, since the second assignment
    // overwrites the key.
    auto& object = line["params"] = nlohmann::ordered_json::object();
    for (const auto& p : params) object[p.Name] = p.Value;
    // Invalid UTF-8 in a name is replaced rather than thrown: a log line must never stop play.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), _file);
    // Flushed before the listener runs, so that a listener copying the file finds the whole line
    // in it.
    std::fflush(_file);
    if (_writeListener) _writeListener();
}

std::string LocalAnalytics::NowUtc() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // strftime has no field for fractions, so the milliseconds are taken separately: a count of
    // 1500 leaves 500 and prints as 00:00:01.500Z.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[40];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", buffer, static_cast<int>(millis < 0 ? millis + 1000 : millis));
    return out;
}

} // namespace Engine
