/*
 * Checks that analytics events reach their destination whole. The fixture gives each test its own
 * folder; the tests log through LocalAnalytics and then read its file back through a separate
 * stream, so only what has truly left the log's own buffers counts. The final test covers the
 * process-wide Analytics::Current, which answers as unavailable until Use installs an instance and
 * again after Use(nullptr).
 */
#include "engine/services/analytics.hpp"
#include "engine/services/recording_analytics.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Engine::AnalyticsStatus;
using Engine::LocalAnalytics;

namespace {

class LocalAnalyticsTest : public ::testing::Test {
protected:
    // The process id and the test's name keep runs side by side out of each other's folder. The
    // folder is only removed here, not created, so the log has to make it.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _folder = fs::temp_directory_path() /
                  ("valdrin_analytics_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    // A file that is missing or cannot be opened gives an empty list, not an error.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream in(_folder / LocalAnalytics::FILE_NAME, std::ios::binary);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The callback writes to a local variable, so it has to run before CheckDependencies returns.
    // If it has not run by then, the result is empty and the comparison in the test fails.
    std::optional<AnalyticsStatus> Check(Engine::Analytics& a) {
        std::optional<AnalyticsStatus> answer;
        a.CheckDependencies([&](AnalyticsStatus s) { answer = s; });
        return answer;
    }

    fs::path _folder;
};

} // namespace

TEST_F(LocalAnalyticsTest, WritesOneFlushedJsonLinePerEvent) {
    LocalAnalytics log(_folder); // the folder does not exist yet
    ASSERT_TRUE(log.IsOpen());
    EXPECT_EQ(Check(log), AnalyticsStatus::Available);

    log.LogEvent("watch_full_screen");
    log.LogEvent("level_status", {{"12", "Win"}});
    log.LogEvent("two", {{"a", "1"}, {"b", "2"}});

    // Read while the log is still open: every line must already be on disk.
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    const std::regex iso(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
    // The ordered type keeps keys as they stand in the line. The plain json type sorts them, and
    // the check for time, name, params would then see name, params, time.
    std::vector<nlohmann::ordered_json> parsed;
    for (const auto& line : lines) {
        auto j = nlohmann::ordered_json::parse(line);
        ASSERT_TRUE(j.is_object()) << line;
        std::vector<std::string> keys;
        for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"time", "name", "params"})) << line;
        EXPECT_TRUE(std::regex_match(j["time"].get<std::string>(), iso)) << line;
        EXPECT_TRUE(j["params"].is_object()) << line;
        parsed.push_back(std::move(j));
    }
    EXPECT_EQ(parsed[0]["name"], "watch_full_screen");
    EXPECT_TRUE(parsed[0]["params"].empty());
    EXPECT_EQ(parsed[1]["name"], "level_status");
    // A list of pairs that each start with a string becomes a JSON object, here {"12": "Win"}.
    EXPECT_EQ(parsed[1]["params"], nlohmann::ordered_json({{"12", "Win"}}));
    EXPECT_EQ(parsed[2]["params"], nlohmann::ordered_json({{"a", "1"}, {"b", "2"}}));
}

TEST_F(LocalAnalyticsTest, AwkwardTextStaysOnItsOwnLineAndRoundTrips) {
    LocalAnalytics log(_folder);
    // The line break inside the name must be written as an escape; a raw one would split the event
    // and Lines would count three.
    log.LogEvent("quote\"and\nnewline", {{"tab\tkey", "back\\slash \xC3\xA9"}});
    log.LogEvent("bad utf8 \xFF");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    auto j = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(j["name"], "quote\"and\nnewline");
    EXPECT_EQ(j["params"]["tab\tkey"], "back\\slash \xC3\xA9");
    // A lone 0xFF byte is not UTF-8, and the JSON library throws on such text by default. The test
    // asks only that a valid line comes out, not what stands in for the byte.
    EXPECT_TRUE(nlohmann::json::accept(lines[1])) << lines[1];
}

TEST_F(LocalAnalyticsTest, ReopeningAppends) {
    {
        LocalAnalytics log(_folder);
        log.LogEvent("first");
    }
    {
        LocalAnalytics log(_folder);
        log.LogEvent("second");
    }
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "first");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "second");
}

TEST_F(LocalAnalyticsTest, UnwritableFolderReportsMissingAndDropsEvents) {
    fs::create_directories(_folder);
    // The unnamed stream closes at the end of this statement, so the file is on disk before the
    // log tries to use it as a folder.
    std::ofstream(_folder / "plain_file") << "x";
    // A folder below a plain file can be neither created nor written, whoever runs the test.
    LocalAnalytics log(_folder / "plain_file" / "save");
    EXPECT_FALSE(log.IsOpen());
    EXPECT_EQ(Check(log), AnalyticsStatus::UnavailableMissing);
    EXPECT_NO_THROW(log.LogEvent("dropped", {{"a", "b"}}));
}

TEST(AnalyticsCurrent, OfflineUntilInstalledAndAfterUnbinding) {
    // Current is asked anew on each call, so the same lambda sees every change made by Use.
    auto check = [] {
        std::optional<AnalyticsStatus> answer;
        Engine::Analytics::Current().CheckDependencies([&](AnalyticsStatus s) { answer = s; });
        return answer;
    };
    EXPECT_EQ(check(), AnalyticsStatus::UnavailableOther);

    Engine::RecordingAnalytics recording;
    Engine::Analytics::Use(&recording);
    EXPECT_EQ(check(), AnalyticsStatus::Available);
    Engine::Analytics::Current().LogEvent("e", {{"k", "v"}});
    // Use was given the address of a local object, so it is unbound before that object goes; the
    // event after this must not reach the recording.
    Engine::Analytics::Use(nullptr);
    Engine::Analytics::Current().LogEvent("after");
    ASSERT_EQ(recording.Events.size(), 1u);
    EXPECT_EQ(recording.Events[0], (Engine::RecordingAnalytics::Event{"e", {{"k", "v"}}}));
    EXPECT_EQ(check(), AnalyticsStatus::UnavailableOther);
}
