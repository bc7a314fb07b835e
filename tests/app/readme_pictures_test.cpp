#include "tests/support/trace_reader.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path REPO = fs::path(VALDRIN_FIXTURES_DIR).parent_path().parent_path();

// The example commands of the README, in order: every line of a fenced block that starts with
// "valdrin " (the usage block's placeholders in capitals aside).
std::vector<std::string> ReadmeCommands() {
    std::ifstream in(REPO / "README.md");
    std::vector<std::string> out;
    bool fenced = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) fenced = !fenced;
        else if (fenced && line.rfind("valdrin ", 0) == 0 && line.find("FILE") == std::string::npos &&
                 line.find("NAME") == std::string::npos)
            out.push_back(line);
    }
    return out;
}

std::string Out(const std::string& command) {
    std::smatch m;
    return std::regex_search(command, m, std::regex("--out (\\S+\\.png)")) ? m[1].str() : "";
}

int FramesOf(const std::string& command) {
    std::smatch m;
    return std::regex_search(command, m, std::regex("--frames (\\d+)")) ? std::stoi(m[1].str()) : 0;
}

// Whether the command's pointer input (an --input file or a recording) holds the pointer down as
// its last frame runs.
bool PressedAtEnd(const std::string& command, int frames) {
    std::smatch m;
    if (!std::regex_search(command, m, std::regex("--(?:input|replay) (\\S+)"))) return false;
    std::ifstream in(REPO / m[1].str());
    bool down = false;
    for (std::string line; std::getline(in, line);) {
        const json e = json::parse(line);
        if (e.contains("type") && e.contains("x") && e["frame"].get<int>() < frames) down = e["type"] != "up";
    }
    return down;
}

// What the trace says stands at its end.
struct Scene {
    std::map<std::string, int> Alive; // normal enemies by kind
    std::string Boss;                 // the kind of the boss alive, or empty
    std::set<std::string> Popups;     // open
    std::vector<json> All;
    int Last = 0;
    int Frames = 0;       // the frames the picture's command ran
    bool Pressed = false; // the pointer held down at the end (a drag in progress)

    Scene(const fs::path& trace, int frames) : All(Valdrin::Testing::ReadTrace(trace)), Frames(frames) {
        for (const json& j : All) {
            Last = std::max(Last, j["frame"].get<int>());
            const std::string ev = j["ev"];
            if (ev == "spawn") ++Alive[j["kind"]];
            if (ev == "boss") Boss = j["kind"];
            if (ev == "enemy_death" && j["boss"]) Boss.clear();
            if (ev == "enemy_death" && !j["boss"]) --Alive[j["kind"]];
            if (ev == "popup_open") Popups.insert(j["name"]);
            if (ev == "popup_close") Popups.erase(j["name"].get<std::string>());
        }
    }
    int KindsAlive() const {
        int n = 0;
        for (const auto& [kind, count] : Alive) n += count > 0;
        return n;
    }
    // The last event of that name, or null.
    json LastOf(const std::string& ev) const {
        json found;
        for (const json& j : All)
            if (j["ev"] == ev) found = j;
        return found;
    }
};

void HintUp(const Scene& s) {
    EXPECT_EQ(s.LastOf("hint")["action"], "show");
    EXPECT_TRUE(s.LastOf("throw").is_null()) << "no spear thrown yet";
}

// The first drag, its power reading on the aim line.
void StillAiming(const Scene& s) {
    HintUp(s);
    EXPECT_TRUE(s.Pressed) << "mid-drag";
}

// A confirmation is up for about 80 frames at 60 a second (fewer in a window's slower frames).
void RewardInFlight(const Scene& s) {
    const json reward = s.LastOf("reward");
    ASSERT_FALSE(reward.is_null());
    EXPECT_EQ(reward["to"], "gold");
    EXPECT_GE(reward["frame"].get<int>(), s.Frames - 60) << "still in the air";
}

void Clashed(const Scene& s) {
    EXPECT_GE(s.LastOf("clash").value("frame", -100), s.Last - 10);
}

// What each picture must show, by its file name.
const std::map<std::string, std::function<void(const Scene&)>>& Expectations() {
    static const std::map<std::string, std::function<void(const Scene&)>> table{
        {"shop.png", [](const Scene& s) { EXPECT_TRUE(s.Popups.contains("PopUpShop")); }},
        {"daily.png", [](const Scene& s) { EXPECT_TRUE(s.Popups.contains("PopUpDailyRewards")); }},
        {"toast.png", [](const Scene& s) { EXPECT_EQ(s.LastOf("notification")["action"], "deliver"); }},
        {"four.png", [](const Scene& s) { EXPECT_EQ(s.KindsAlive(), 4) << "the four wave kinds together"; }},
        {"bomber.png", [](const Scene& s) { EXPECT_EQ(s.Boss, "Bomber"); }},
        {"hint.png", HintUp},
        {"aim.png", StillAiming},
        {"aim_wide.png", StillAiming},
        {"session_hint.png", HintUp},
        {"session_aim.png", StillAiming},
        {"clash.png", Clashed},
        {"clash_wide.png", Clashed},
        {"session_clash.png", Clashed},
        {"session_reward.png", RewardInFlight},
        {"reward_wide.png", RewardInFlight},
        {"notice.png", [](const Scene& s) { EXPECT_EQ(s.LastOf("popup")["name"], "PopUpAdsNotAvailable"); }},
        {"pickup.png",
         [](const Scene& s) {
             const json place = s.LastOf("place"), struck = s.LastOf("pickup");
             ASSERT_FALSE(place.is_null());
             EXPECT_TRUE(struck.is_null() || struck["frame"] < place["frame"]) << "still in the air";
         }},
    };
    return table;
}

class ReadmePicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("valdrin_readme_" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "save");
    }
    void TearDown() override { fs::remove_all(_dir); }

    // The command as written, run from the repository, its picture and trace kept apart.
    int Run(std::string command, const fs::path& trace) {
        command.replace(0, 7, VALDRIN_BINARY);
        command = std::regex_replace(command, std::regex("\\bDIR\\b"), (_dir / "save").string());
        command = std::regex_replace(command, std::regex("--out (\\S+)"), "--out " + (_dir / "$1").string());
        return std::system(("cd " + REPO.string() + " && " + command + " --trace " + trace.string() +
                            " >/dev/null 2>&1")
                               .c_str());
    }

    fs::path _dir;
};

} // namespace

TEST_F(ReadmePicturesTest, EachExamplePictureShowsWhatTheTextSays) {
    std::set<std::string> checked;
    for (const std::string& command : ReadmeCommands()) {
        const std::string out = Out(command);
        const fs::path trace = _dir / (out.empty() ? "step.jsonl" : out + ".jsonl");
        const bool picture = command.rfind("valdrin shot ", 0) == 0 && !out.empty();
        // The other examples here only prepare a picture (a save a reminder comes due in).
        if (!picture && command.find("--save-dir DIR") == std::string::npos) continue;
        ASSERT_EQ(Run(command, trace), 0) << command;
        if (!picture) continue;
        auto expect = Expectations().find(out);
        ASSERT_NE(expect, Expectations().end()) << "no check for " << out << ": add what it must show";
        SCOPED_TRACE(command);
        Scene scene(trace, FramesOf(command));
        scene.Pressed = PressedAtEnd(command, scene.Frames);
        expect->second(scene);
        checked.insert(out);
    }
    for (const auto& [out, check] : Expectations()) EXPECT_TRUE(checked.contains(out)) << out << " left the README";
}
