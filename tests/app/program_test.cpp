/*
 * Tests the program from outside: the command line through ParseCommandLine, everything else by
 * starting the real binary. The fixture gives each test its own folder, and a test then reads what
 * the run left there: exit code, standard error, trace, pictures, tables or analytics log. Exit
 * code 2 stands for a refused command line, scene or recording, and 3 for refused data. Many
 * checks boil a trace down to a short string of event words, so that one comparison covers both
 * which events came and their order.
 */
#include "app/cli.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using Valdrin::App::Mode;
using Valdrin::App::ParseCommandLine;

namespace {

// What a run leaves for the caller: its exit code and all it wrote to standard error.
struct Outcome {
    int Code;
    std::string Err;
};

// Runs the real program with a fresh save folder; stderr is captured.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep tests apart even when they run at the
        // same time in several processes.
        _dir = fs::temp_directory_path() / ("valdrin_program_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would bring its old save along.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // The arguments go through the shell unquoted, so a path in them must hold no spaces. The save
    // folder is the same for all calls in one test: a second run finds what the first one saved.
    // Standard output is thrown away, so tests that read it build their own command.
    Outcome Valdrin(const std::string& args) {
        fs::path err = _dir / "stderr.txt";
        std::string cmd = std::string(VALDRIN_BINARY) + " " + args + " --save-dir " + (_dir / "save").string() + " 2>" +
                          err.string() + " >/dev/null";
        int status = std::system(cmd.c_str());
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        return {WEXITSTATUS(status), text.str()};
    }
    // Makes the parent folders too, so a name such as "broken/config.json" works, and replaces a
    // file that is already there. The stream is a temporary, closed at the end of its statement,
    // so the text is on disk before a program is started on it.
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path p = _dir / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p;
    }

    fs::path _dir;
};

// Gives an empty string when the file can't be read.
std::string ShippedConfig() {
    std::ifstream in(std::string(VALDRIN_DATA_DIR) + "/config.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Parses only; no program is started. A result with an ExitCode means that the program should
// stop, and one without means that Opts can be used.
TEST(CommandLine, RefusesWhatItDoesNotKnowWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Several values sit just past a limit: weapon 12 where 11 is the last, weapon level 6 where 5
    // is. For a list, one bad entry refuses the whole: "16,0" for its zero, "7,,16" for its empty
    // place. The texts are compared in full, so a changed message or option list must be changed
    // here too.
    const Case cases[] = {
        {{"--bogus"}, "valdrin: unknown option --bogus (see --help)"},
        {{"--frames", "ten"}, "valdrin: --frames needs a whole number of frames, 0 or more (see --help)"},
        {{"--headless"}, "valdrin: --headless needs --frames N (see --help)"},
        {{"--size", "12x"},
         "valdrin: --size needs WIDTHxHEIGHT in pixels, each from 64 to 8192, e.g. 1280x720 (see --help)"},
        {{"--seed", "-4"}, "valdrin: --seed needs a whole number (see --help)"},
        {{"shot", "--frames", "3"}, "valdrin: shot needs --out FILE.png (see --help)"},
        {{"--out", "x.png"}, "valdrin: unknown option --out (see --help)"},
        {{"--save-dir", ""}, "valdrin: --save-dir needs a folder (see --help)"},
        {{"sim", "--frames", "10"}, "valdrin: sim does not take --frames (see --help)"},
        {{"sim", "--scene", "MainMenu"}, "valdrin: sim does not take --scene (see --help)"},
        {{"sim", "--input", "drag.jsonl"}, "valdrin: sim does not take --input (see --help)"},
        {{"sim", "--level", "1000000000"},
         "valdrin: --level needs a level number from 0 to 9999 (see --help)"},
        {{"--frame-ms", "16,0"},
         "valdrin: --frame-ms needs milliseconds per frame, more than 0 and at most 1000, or a comma list of "
         "them (see --help)"},
        {{"--frame-ms", "7,,16"},
         "valdrin: --frame-ms needs milliseconds per frame, more than 0 and at most 1000, or a comma list of "
         "them (see --help)"},
        {{"--frame-ms", "7"}, "valdrin: --frame-ms needs --headless or shot (see --help)"},
        {{"--weapon", "12"}, "valdrin: --weapon needs a weapon id from 0 to 11 (see --help)"},
        {{"--weapon", "3", "--weapon-level", "6"},
         "valdrin: --weapon-level needs a level from 0 to 5 (see --help)"},
        {{"--weapon-level", "2"}, "valdrin: --weapon-level needs --weapon ID (see --help)"},
        {{"--headless", "--frames", "3", "--record", "r.jsonl"},
         "valdrin: --record records a window session played by hand: no --headless, shot, sim, --input or "
         "--bot (see --help)"},
        {{"--record", "r.jsonl", "--bot", "skilled"},
         "valdrin: --record records a window session played by hand: no --headless, shot, sim, --input or "
         "--bot (see --help)"},
        {{"--headless", "--frames", "3", "--bot"}, "valdrin: --bot plays in sim, shot or a window (see --help)"},
        {{"balance", "--levels", "3-1", "--seeds", "2", "--out", "d"},
         "valdrin: --levels needs A-B, levels from 1 with A at most B, e.g. 1-50 (see --help)"},
        {{"balance", "--levels", "0-4", "--seeds", "2", "--out", "d"},
         "valdrin: --levels needs A-B, levels from 1 with A at most B, e.g. 1-50 (see --help)"},
        {{"balance", "--levels", "1-3", "--out", "d"},
         "valdrin: balance needs --levels A-B, --seeds N (or A-B) and --out DIR (--plan: no --out) (see --help)"},
        {{"balance", "--levels", "1-3", "--seeds", "5-2", "--out", "d"},
         "valdrin: --seeds range 5-2 runs backwards: A must be at most B (see --help)"},
        {{"sim", "--level", "2", "--seeds", "0"},
         "valdrin: --seeds needs a count from 1 to 100000 or a range A-B (see --help)"},
        {{"sim", "--level", "2", "--retry"}, "valdrin: --retry needs --spend: between tries the player goes home (see --help)"},
        {{"sim", "--level", "2", "--spend", "none", "--retry", "0"},
         "valdrin: --retry takes the tries a level gets, from 1 to 1000 (see --help)"},
        {{"sim", "--level", "2", "--seeds", "1-3", "--seed", "4"},
         "valdrin: sim --seeds plays each seed on a fresh save of its own: no --seed, --trace or --save-dir (see --help)"},
        {{"balance", "--collect", "d", "--levels", "1-3"},
         "valdrin: balance --collect DIR takes only --out (default: DIR itself) (see --help)"},
        {{"balance", "--levels", "1-3", "--seeds", "2", "--out", "d", "--spend", "all"},
         "valdrin: --spend needs none or greedy (see --help)"},
        {{"sim", "--level", "2", "--spend", "some"}, "valdrin: --spend needs none or greedy (see --help)"},
        {{"--headless", "--frames", "3", "--spend", "greedy"}, "valdrin: unknown option --spend (see --help)"},
        {{"balance", "--levels", "1-3", "--seeds", "2", "--out", "d", "--aim-noise", "95"},
         "valdrin: --aim-noise needs degrees from 0 to 90 (see --help)"},
        {{"balance", "--levels", "1-3", "--seeds", "2", "--out", "d", "--seed", "4"},
         "valdrin: balance takes --levels, --seeds, --out, --spend, --jobs, --aim-noise, --power-noise, "
         "--think, --retry, --no-claims, --no-powerups, --no-revive, --plan, --collect and --data, not --seed "
         "(see --help)"},
        {{"--replay", "r.jsonl"},
         "valdrin: --replay needs --headless or shot and takes its input, frame lengths and seed from the "
         "recording (see --help)"},
        {{"--replay", "r.jsonl", "--headless", "--seed", "4"},
         "valdrin: --replay needs --headless or shot and takes its input, frame lengths and seed from the "
         "recording (see --help)"},
    };
    for (const Case& c : cases) {
        auto r = ParseCommandLine(c.args);
        // An ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(r.ExitCode.has_value());
        EXPECT_EQ(*r.ExitCode, 2);
        EXPECT_EQ(r.Message, c.error);
    }
    // The bot's tuning options depend on the mode: with sim they are known but need the skilled
    // bot, while without a mode word --think is not known at all.
    const Case sim[] = {
        {{"sim", "--bot", "clever"}, "valdrin: --bot takes no kind or skilled, not clever (see --help)"},
        {{"sim", "--aim-noise", "2"}, "valdrin: --aim-noise, --power-noise and --think need --bot skilled (see --help)"},
        {{"sim", "--bot", "--think", "1"}, "valdrin: --aim-noise, --power-noise and --think need --bot skilled (see --help)"},
        {{"sim", "--bot", "skilled", "--aim-noise", "-1"}, "valdrin: --aim-noise needs degrees from 0 to 90 (see --help)"},
        {{"sim", "--bot", "skilled", "--power-noise", "lots"},
         "valdrin: --power-noise needs a percentage from 0 to 100 (see --help)"},
        {{"sim", "--bot", "skilled", "--think", "nan"}, "valdrin: --think needs seconds from 0 to 60 (see --help)"},
        {{"--think", "1"}, "valdrin: unknown option --think (see --help)"},
    };
    for (const Case& c : sim) {
        auto r = ParseCommandLine(c.args);
        ASSERT_TRUE(r.ExitCode.has_value()) << c.error;
        EXPECT_EQ(*r.ExitCode, 2);
        EXPECT_EQ(r.Message, c.error);
    }
    // A noise of 0 is a value given, not an absence: AimNoise holds 0, while PowerNoise, which was
    // not named, stays empty.
    auto skilled = ParseCommandLine({"sim", "--bot", "skilled", "--aim-noise", "0", "--think", "0.25", "--seed", "3"});
    ASSERT_FALSE(skilled.ExitCode.has_value()) << skilled.Message;
    EXPECT_TRUE(skilled.Opts.Bot && skilled.Opts.SkilledBot);
    EXPECT_EQ(skilled.Opts.AimNoise, 0.0f);
    EXPECT_FALSE(skilled.Opts.PowerNoise.has_value()) << "left to the casual default";
    EXPECT_EQ(skilled.Opts.Think, 0.25f);
    EXPECT_EQ(skilled.Opts.Seed, 3u);
    auto plain = ParseCommandLine({"sim", "--bot", "--level", "2"});
    EXPECT_TRUE(plain.Opts.Bot);
    EXPECT_FALSE(plain.Opts.SkilledBot);
    // Without a mode word or --headless the bot plays in a window.
    auto watched = ParseCommandLine({"--bot", "skilled", "--seed", "2"});
    ASSERT_FALSE(watched.ExitCode.has_value()) << watched.Message;
    EXPECT_EQ(watched.Opts.RunMode, Mode::Window);
    EXPECT_TRUE(watched.Opts.Bot && watched.Opts.SkilledBot);
    auto fight = ParseCommandLine({"shot", "--out", "f.png", "--level", "12", "--bot", "skilled", "--think", "0"});
    ASSERT_FALSE(fight.ExitCode.has_value()) << fight.Message;
    EXPECT_EQ(fight.Opts.Level, 12);
    EXPECT_TRUE(fight.Opts.SkilledBot);
    EXPECT_FALSE(ParseCommandLine({"shot", "--out", "f.png"}).Opts.Level.has_value()) << "the save's own level";
    auto ok = ParseCommandLine({"shot", "--scene", "Gameplay", "--frames", "30", "--out", "g.png", "--size", "960x720"});
    EXPECT_FALSE(ok.ExitCode.has_value());
    EXPECT_EQ(ok.Opts.RunMode, Mode::Shot);
    EXPECT_EQ(ok.Opts.Width, 960);
    // Help also ends the program, but with code 0, so a set ExitCode does not by itself mean an
    // error.
    EXPECT_EQ(ParseCommandLine({"--help"}).ExitCode, 0);
    // The list keeps its order and its fractions.
    EXPECT_EQ(ParseCommandLine({"--headless", "--frames", "9", "--frame-ms", "7,16.5,33"}).Opts.FrameMs,
              (std::vector<float>{7, 16.5f, 33}));
    auto weapon = ParseCommandLine({"sim", "--level", "0", "--weapon", "8", "--weapon-level", "4"});
    EXPECT_FALSE(weapon.ExitCode.has_value());
    EXPECT_EQ(weapon.Opts.Weapon, 8);
    EXPECT_EQ(weapon.Opts.WeaponLevel, 4);
}

TEST_F(ProgramTest, HeadlessRunsItsFramesAndTracesTheScene) {
    fs::path trace = _dir / "t.jsonl";
    // 600 frames with no input: the scene load must be the very first line of the trace, at frame
    // 0.
    Outcome r = Valdrin("--headless --frames 600 --trace " + trace.string());
    EXPECT_EQ(r.Code, 0) << r.Err;
    std::ifstream in(trace);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, R"({"ev":"scene_load","frame":0,"name":"MainMenu"})");
    // The parser can't know the scene names, yet a wrong one ends with the same code as a bad
    // option.
    EXPECT_EQ(Valdrin("--headless --frames 5 --scene Nowhere").Code, 2);
}

TEST_F(ProgramTest, RefusedDataAssetStopsTheStartWithExitThree) {
    std::string shipped = ShippedConfig();
    ASSERT_FALSE(shipped.empty());
    // The control run: the untouched folder is accepted through --data, so the refusal below comes
    // from the edit alone.
    EXPECT_EQ(Valdrin("--headless --frames 1 --data " + std::string(VALDRIN_DATA_DIR)).Code, 0);

    std::string broken = shipped;
    // Finds the first "maxHp" in the text, which has to be the one of row 0 in EnemyConfigs, as
    // the expected message names that row.
    auto at = broken.find("\"maxHp\"");
    ASSERT_NE(at, std::string::npos);
    auto colon = broken.find(':', at);
    // Keeps the JSON well formed, so that the check of the field's type refuses it and not the
    // parser: "maxHp": 10 would become "maxHp":"many", "was": 10.
    broken.insert(colon + 1, "\"many\", \"was\":");
    Write("broken/config.json", broken);
    Outcome r = Valdrin("--headless --frames 1 --data " + (_dir / "broken").string());
    EXPECT_EQ(r.Code, 3);
    EXPECT_NE(r.Err.find("table EnemyConfigs, row 0 (id 0): field \"maxHp\" must be an integer"), std::string::npos)
        << r.Err;
    // One line break in all: the error is a single line with nothing before or after it.
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << "one line";
}

TEST_F(ProgramTest, RefusedLayoutStopsTheStartWithExitThree) {
    std::ifstream in(std::string(VALDRIN_DATA_DIR) + "/layouts.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string broken = text.str();
    // Searched as plain text, spaces included, so a reformatted or resized button in layouts.json
    // stops the test at the ASSERT below.
    const std::string size = "\"size\": [440, 160]";
    auto at = broken.find(size);
    ASSERT_NE(at, std::string::npos) << "the play button's size";
    // One number where two are needed; the file is still valid JSON.
    broken.replace(at, size.size(), "\"size\": [440]");
    Write("broken/layouts.json", broken);
    // A good config beside the broken layout, so that only the layout can be the reason for the
    // refusal.
    Write("broken/config.json", ShippedConfig());
    Outcome r = Valdrin("shot --scene MainMenu --frames 1 --out " + (_dir / "shot.png").string() +
                        " --data " + (_dir / "broken").string());
    EXPECT_EQ(r.Code, 3);
    EXPECT_NE(
        r.Err.find(
            "layouts.json: screen \"home\", widget \"PlayButton\", field \"size\": must be [x, y] numbers"),
        std::string::npos)
        << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << "one line";
    // The start stops before a picture is made, so none may be left behind.
    EXPECT_FALSE(fs::exists(_dir / "shot.png"));
}

TEST_F(ProgramTest, RefusedChestConfigurationStopsTheStartWithExitThree) {
    std::ifstream in(std::string(VALDRIN_DATA_DIR) + "/layouts.json");
    std::stringstream layouts;
    layouts << in.rdbuf();
    // Rewards is pasted into the file as raw JSON; Says is the part of the error that must appear.
    struct Case {
        std::string Rewards, Says;
    };
    const std::string entry = R"({"id": 0, "name": "Spear Craft", "percentage": 50, "visual": 0})";
    // The first list has 1 entry where 4 are needed. The second has 4, but the entry at position 2
    // carries id 5, so it passes the count and fails on the position.
    const Case cases[] = {
        {"[" + entry + "]",
         "reward_config.json: \"rewards\" needs at least 4 entries (a chest's fallback ids), has 1"},
        {R"([{"id": 0, "name": "a", "percentage": 5, "visual": 0}, {"id": 1, "name": "b", "percentage": 5, "visual": 1},
             {"id": 5, "name": "c", "percentage": 5, "visual": 2}, {"id": 3, "name": "d", "percentage": 5, "visual": 3}])",
         "reward_config.json: entry 2: field \"id\" must be 2, the entry's position"},
    };
    for (const Case& c : cases) {
        // Written afresh for each case; only the reward file differs between them.
        Write("broken/config.json", ShippedConfig());
        Write("broken/layouts.json", layouts.str());
        Write("broken/reward_config.json", "{\"craft_gold\": 40, \"rewards\": " + c.Rewards + "}");
        Outcome r = Valdrin("--headless --frames 1 --data " + (_dir / "broken").string());
        EXPECT_EQ(r.Code, 3);
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << "one line";
    }
}

TEST_F(ProgramTest, GarbageSaveIsSetAsideAndTheGameStarts) {
    // The same byte 4096 times can't be a database, since an SQLite file starts with a fixed
    // header text.
    Write("save/save.db", std::string(4096, '\x5a'));
    Outcome r = Valdrin("--headless --frames 10");
    EXPECT_EQ(r.Code, 0) << r.Err;
    int aside = 0;
    // rfind with position 0 matches only at the start of the name, so this counts the files whose
    // names begin with the prefix.
    for (auto& e : fs::directory_iterator(_dir / "save"))
        aside += e.path().filename().string().rfind("save.db.broken-", 0) == 0;
    // Exactly one: the bad file is kept under a new name, once, and not deleted.
    EXPECT_EQ(aside, 1);
    EXPECT_FALSE(r.Err.empty()) << "the player is told";
}

TEST_F(ProgramTest, ShotWritesAPictureOfTheRequestedSize) {
    // Three shapes of screen: 16:9, 4:3 and 20:9.
    for (const char* size : {"1280x720", "960x720", "2400x1080"}) {
        fs::path out = _dir / (std::string("g_") + size + ".png");
        Outcome r = Valdrin("shot --scene Gameplay --frames 30 --out " + out.string() + " --size " + size);
        ASSERT_EQ(r.Code, 0) << r.Err;
        SDL_Surface* s = IMG_Load(out.string().c_str());
        ASSERT_NE(s, nullptr);
        int w = 0, h = 0;
        // The expected size is read from the same text that was passed to --size, so a new entry
        // in the list needs no other change.
        std::sscanf(size, "%dx%d", &w, &h);
        EXPECT_EQ(s->w, w);
        EXPECT_EQ(s->h, h);
        SDL_FreeSurface(s);
    }
}

// Without a window a set clock moves with the frames, so a reminder comes due at the same frame
// on any machine.
TEST_F(ProgramTest, ASetClockRunsWithTheFramesAndBringsTheReminderAtItsSecond) {
    // The first launch on this save schedules the reminders, the nearest one day ahead. It needs
    // only a few frames, but it must come first and share the save folder with the run below.
    ASSERT_EQ(Valdrin("--headless --frames 2 --clock 2026-03-02T10:00:00+01:00").Code, 0);
    const fs::path trace = _dir / "t.jsonl";
    // Starts one second short of a full day after the first launch. At 60 frames a second the
    // reminder is due at frame 60, and 130 frames leave time for another look at about frame 120,
    // which must not deliver it again.
    Outcome r = Valdrin("--headless --frames 130 --clock 2026-03-03T09:59:59+01:00 --trace " + trace.string());
    ASSERT_EQ(r.Code, 0) << r.Err;
    std::ifstream in(trace);
    std::string delivered;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"ev\":\"notification\"") != std::string::npos) delivered += line + "\n";
    // Compared as a whole, so a second delivery or any other notification event would fail too.
    EXPECT_EQ(delivered, "{\"ev\":\"notification\",\"frame\":60,\"id\":1,\"action\":\"deliver\"}\n");
}

TEST_F(ProgramTest, AShotOfALevelPlaysTheFightTheSimPlays) {
    // A picture of a fight in play is found from a sim's trace: the shot must play that fight,
    // frame for frame, to show it.
    auto fight = [&](const std::string& args) {
        fs::path trace = _dir / "t.jsonl";
        // Level, bot and seed are the same for both modes; these are what must decide the fight.
        Outcome r = Valdrin(args + " --level 3 --bot --seed 1 --trace " + trace.string());
        EXPECT_EQ(r.Code, 0) << r.Err;
        std::ifstream in(trace);
        std::string events;
        // The fight's own events; the save the runs share counts on from one to the next.
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json e = nlohmann::json::parse(line);
            const std::string ev = e["ev"];
            // The shot ends after 900 frames while the sim goes on to the end of its level, so
            // only a stretch that both have played is compared. Frame numbers stay in the lines,
            // so an event one frame late counts as a difference.
            if (e["frame"].get<int>() < 800 && (ev == "level_start" || ev == "spawn" || ev == "throw" || ev == "hit"))
                events += line + "\n";
        }
        return events;
    };
    const std::string shot = fight("shot --scene Gameplay --frames 900 --out " + (_dir / "f.png").string());
    // Looks at the shot's own events before comparing: two empty strings would be equal as well.
    EXPECT_NE(shot.find(R"("ev":"level_start","frame":30,"level":3)"), std::string::npos) << shot;
    EXPECT_NE(shot.find(R"("ev":"throw")"), std::string::npos) << "the bot plays";
    EXPECT_EQ(shot, fight("sim"));
}

TEST_F(ProgramTest, AReplayedDragThrowsAndTheTraceSaysWhereItStuck) {
    fs::path trace = _dir / "t.jsonl";
    Outcome r = Valdrin("--headless --scene Gameplay --frames 300 --input " + std::string(VALDRIN_FIXTURES_DIR) +
                        "/drag_torso.jsonl --trace " + trace.string());
    ASSERT_EQ(r.Code, 0) << r.Err;
    std::ifstream in(trace);
    std::string line, events;
    // Turns the trace into words in order of the events, so the check below is about order and not
    // about frame numbers.
    while (std::getline(in, line)) {
        if (line.find("\"ev\":\"throw\"") != std::string::npos) events += "throw ";
        if (line.find("\"ev\":\"stick\"") != std::string::npos) events += "stick ";
    }
    // "throw stick " is 12 characters long, so only the first two events count; what the fight
    // brings afterwards is left open.
    EXPECT_EQ(events.substr(0, 12), "throw stick ");
}

// The fixture is a real window session, played under a virtual display by scripts/record-session
// with X pointer events: the shop's coin pouch bought for a video (its reward confirmed), Play, the
// first fight's throw hint, drags with their power reading, and throws until an archer's arrow
// knocked a spear aside. Its frames run at the window's own uneven pace.
TEST_F(ProgramTest, ARecordedWindowSessionReplaysHeadlessToTheSameTrace) {
    const std::string session = std::string(VALDRIN_FIXTURES_DIR) + "/recorded_session.jsonl";
    std::vector<double> lengths;
    std::ifstream recorded(session);
    std::string text;
    // Keeps the whole text for the altered recordings further down, and collects the frame lengths
    // from the lines that have one.
    for (std::string line; std::getline(recorded, line);) {
        text += line + "\n";
        auto j = nlohmann::json::parse(line);
        if (j.contains("dt")) lengths.push_back(j["dt"]);
    }
    // Must hold before the minimum below is taken, which starts at the second element and
    // dereferences the result.
    ASSERT_GT(lengths.size(), 1000u);
    // Proves that the recording is uneven: at least one frame above 0.05 and, leaving out the
    // first, one below 0.016. With even frames the test could not tell whether the replay uses the
    // recorded lengths.
    EXPECT_GT(*std::max_element(lengths.begin(), lengths.end()), 0.05);
    EXPECT_LT(*std::min_element(lengths.begin() + 1, lengths.end()), 0.016);

    auto read = [](const fs::path& p) {
        std::ifstream in(p);
        std::stringstream t;
        t << in.rdbuf();
        return t.str();
    };
    // The window's trace of the session, beside it, less its analytics events: the window logs them
    // to its save folder, and a replay keeps its save in memory. When the fight or the tables change,
    // the session plays differently: record it again with scripts/record-session.
    auto played = [](const std::string& trace) {
        std::istringstream lines(trace);
        std::vector<std::string> kept;
        for (std::string line; std::getline(lines, line);)
            if (line.find("\"ev\":\"analytics\"") == std::string::npos) kept.push_back(line);
        return kept;
    };
    // The expected side is the trace stored with the fixture; no window is opened here.
    const std::vector<std::string> window =
        played(read(std::string(VALDRIN_FIXTURES_DIR) + "/recorded_session_trace.jsonl"));
    // The recording must hold the things worth replaying, a reward, a shown hint, a throw and a
    // clash; equal traces of an idle session would prove little.
    for (const char* what : {R"("ev":"reward")", R"("action":"show")", R"("ev":"throw")", R"("ev":"clash")"})
        EXPECT_TRUE(std::any_of(window.begin(), window.end(),
                                [what](const std::string& l) { return l.find(what) != std::string::npos; }))
            << what;
    fs::path trace = _dir / "replay.jsonl";
    Outcome r = Valdrin("--replay " + session + " --headless --trace " + trace.string());
    ASSERT_EQ(r.Code, 0) << r.Err;
    const std::vector<std::string> replayed = played(read(trace));
    // Given both ends, mismatch stops at the end of the shorter trace, so a replay that merely
    // goes on longer shows no differing line; the comparison of the sizes catches that.
    const auto differ = std::mismatch(window.begin(), window.end(), replayed.begin(), replayed.end());
    EXPECT_EQ(replayed.size(), window.size());
    // Prints only the first pair of lines that differ, since what follows a parting is usually
    // different as well.
    if (differ.first != window.end())
        ADD_FAILURE() << "the replay parts from the window at\n  " << *differ.first << "\n  "
                      << (differ.second != replayed.end() ? *differ.second : "(its end)");

    // The replay starts from the recorded save, and leaves the one on disk alone.
    const std::string header = text.substr(0, text.find('\n'));
    // The first line of a recording is its header, which also carries the save to start from.
    auto patched = nlohmann::json::parse(header);
    // Becomes the JSON array [1,3]. The drags stay as recorded, and the throw at frame 600 must
    // now be of weapon 3, which shows that the replay takes its save from the header.
    patched["save"]["weapon_id"] = {1, 3};
    // The rest of the text begins with the line break after the old header, so the new header
    // needs none of its own.
    fs::path withWeapon = Write("weapon.jsonl", patched.dump() + text.substr(header.size()));
    r = Valdrin("--replay " + withWeapon.string() + " --headless --trace " + trace.string());
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(read(trace).find("\"ev\":\"throw\",\"frame\":600,\"weapon\":3"), std::string::npos);
    // Valdrin passes a save folder to each run, yet neither replay so far may have made a save in
    // it.
    EXPECT_FALSE(fs::exists(_dir / "save" / "save.db"));

    // One character further than above, past the line break: the frames alone, with no header.
    fs::path plain = Write("plain.jsonl", text.substr(header.size() + 1));
    r = Valdrin("--replay " + plain.string() + " --headless");
    EXPECT_EQ(r.Code, 2);
    EXPECT_NE(r.Err.find("is not a recorded session"), std::string::npos) << r.Err;
    // The header is still JSON, but its scene is a number; this must give a message of its own,
    // different from the one for a file without a header.
    patched["scene"] = 5;
    fs::path badScene = Write("bad.jsonl", patched.dump() + text.substr(header.size()));
    r = Valdrin("--replay " + badScene.string() + " --headless");
    EXPECT_EQ(r.Code, 2);
    EXPECT_NE(r.Err.find("the header needs"), std::string::npos) << r.Err;
}

TEST_F(ProgramTest, AWeaponTriedForTheRunIsThrownAndNeverSaved) {
    // The thrown weapons and the weapon types launched, in order.
    auto run = [&](const std::string& weaponArgs) {
        fs::path trace = _dir / "t.jsonl";
        // The same drag for both runs, and the same save folder, so a weapon kept from the first
        // run would show up in the second.
        Outcome r = Valdrin("--headless --scene Gameplay --frames 120 " + weaponArgs + " --input " +
                            std::string(VALDRIN_FIXTURES_DIR) + "/drag_torso.jsonl --trace " + trace.string());
        EXPECT_EQ(r.Code, 0) << r.Err;
        std::ifstream in(trace);
        std::string seen;
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            // Throws and intrinsic events go into one string, so their order is checked too.
            if (j["ev"] == "throw") seen += "throw " + std::to_string(j["weapon"].get<int>()) + " ";
            if (j["ev"] == "intrinsic") seen += j["type"].get<std::string>() + " ";
        }
        return seen;
    };
    // The weapon's Split event is traced before the throw itself.
    EXPECT_EQ(run("--weapon 8 --weapon-level 4"), "Split throw 8 ");
    EXPECT_EQ(run(""), "throw 0 ") << "the next run has the saved weapon again";
}

TEST_F(ProgramTest, SimWinsTheFirstLevelAndReplaysByteForByte) {
    // Builds its own command because Valdrin discards standard output, and the level's result line
    // is needed here. It returns the whole trace and puts the first line of the output in out.
    auto runSim = [&](const std::string& name, std::string& out) {
        fs::path trace = _dir / (name + ".jsonl"), stdoutFile = _dir / (name + ".out");
        std::string cmd = std::string(VALDRIN_BINARY) + " sim --level 0 --seed 1 --bot --trace " + trace.string() + " >" +
                          stdoutFile.string() + " 2>/dev/null";
        EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
        std::ifstream in(stdoutFile);
        std::getline(in, out);
        std::ifstream t(trace);
        std::stringstream text;
        text << t.rdbuf();
        return text.str();
    };
    std::string lineA, lineB;
    std::string a = runSim("a", lineA), b = runSim("b", lineB);
    ASSERT_FALSE(a.empty());
    // Compared inside EXPECT_TRUE, so a failure prints the sentence and not two whole traces.
    EXPECT_TRUE(a == b) << "the same seed and level give the same trace";
    // The line is searched as text, so this also fixes the number of enemies in the first level:
    // three archers.
    EXPECT_NE(lineA.find("\"enemies\":{\"Archer\":3}"), std::string::npos) << lineA;
    EXPECT_NE(lineA.find("\"outcome\":\"win\""), std::string::npos) << lineA;
    EXPECT_EQ(lineA.find("\"boss\":\"\""), std::string::npos) << "a named boss came: " << lineA;
}

TEST_F(ProgramTest, OtherFrameLengthsThrowTheSameDragAlongTheSameLine) {
    std::vector<std::string> throws;
    // The default pace, about 30 and 144 frames a second, and an uneven mix. The same drag must
    // give the same throw at each of them.
    for (const char* frames : {"", "--frame-ms 33.333", "--frame-ms 6.944", "--frame-ms 7,16,33,12"}) {
        fs::path trace = _dir / "t.jsonl";
        Outcome r = Valdrin("--headless --scene Gameplay --frames 400 --input " + std::string(VALDRIN_FIXTURES_DIR) +
                            "/drag_torso.jsonl --trace " + trace.string() + " " + frames);
        ASSERT_EQ(r.Code, 0) << frames << ": " << r.Err;
        std::ifstream in(trace);
        std::string line;
        // Keeps the line from "weapon" on: what comes before it includes the frame number, which
        // differs with the frame length.
        while (std::getline(in, line))
            if (line.find(R"("ev":"throw")") != std::string::npos) throws.push_back(line.substr(line.find("\"weapon\"")));
    }
    // One throw from each of the four runs. Fewer or more would mean that a frame length lost a
    // throw or added one.
    ASSERT_EQ(throws.size(), 4u);
    for (const std::string& t : throws) EXPECT_EQ(t, throws[0]) << "weapon, force and angle as at 60 Hz";
}

TEST_F(ProgramTest, TappingPlayReportsTheStartAndFadesIntoTheFight) {
    fs::path trace = _dir / "t.jsonl";
    // Frames enough for the tap, the fade and the start of the level; a slower fade would need
    // more.
    Outcome r = Valdrin("--headless --frames 120 --input " + std::string(VALDRIN_FIXTURES_DIR) + "/tap_play.jsonl --trace " +
                        trace.string());
    ASSERT_EQ(r.Code, 0) << r.Err;
    std::ifstream in(trace);
    std::string line, seen;
    while (std::getline(in, line)) {
        // The parameter's name is the level number in decimal and its value the status, as
        // FirebaseLogger::LogLevel builds them: level 0 started gives {"0":"Start"}.
        if (line.find(R"("ev":"analytics","frame")") != std::string::npos &&
            line.find(R"("name":"level_status","params":{"0":"Start"})") != std::string::npos)
            seen += "start ";
        if (line.find(R"("ev":"scene_fade")") != std::string::npos && line.find(R"("to":"Gameplay")") != std::string::npos)
            seen += "fade ";
        if (line.find(R"("ev":"level_start")") != std::string::npos) seen += "level ";
    }
    // The order matters: the start is reported at the tap, before the fade, and the level starts
    // only after it. A second report or a second fade would fail as well.
    EXPECT_EQ(seen, "start fade level ");
}

TEST_F(ProgramTest, SimKeepsTheWeaponsOutOfThePoolBoundedOverLevels) {
    // The auto-aim throws hard enough to send spears far out of the arena; they, and arrows left
    // in a fighter who lives on, must all come back.
    fs::path out = _dir / "sim.jsonl";
    // Six levels in one process, so that whatever one level fails to give back is still missing in
    // the next.
    std::string cmd = std::string(VALDRIN_BINARY) + " sim --level 0 --levels 6 --seed 1 --bot >" + out.string() + " 2>/dev/null";
    ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    std::ifstream in(out);
    std::vector<int> weaponsOut;
    for (std::string line; std::getline(in, line);) {
        nlohmann::json level = nlohmann::json::parse(line);
        weaponsOut.push_back(level["weapons_out"].get<int>());
        // The soak reads each level's memory and processor time from the line itself: the last
        // level's too, when the process has already ended.
        EXPECT_GT(level.value("rss_mb", 0.0), 1) << line;
        // A missing field reads as 0 here and fails just like a real zero.
        EXPECT_GT(level.value("cpu_ms", 0.0), 0) << line;
        // Counted by the program's own allocation functions: the first level makes what a
        // process makes once, so a count that reads nothing counts nothing.
        ASSERT_TRUE(level.contains("allocs_per_frame")) << line;
        // Only the first level must show a count above 0; a later one may well need no
        // allocations.
        if (weaponsOut.size() == 1) {
            EXPECT_GT(level["allocs_per_frame"].get<double>(), 0) << line;
        }
    }
    // One line for each level, which also shows that the run did not stop early.
    ASSERT_EQ(weaponsOut.size(), 6u);
    // The same limit for each level: a few weapons left out are fine, but a number that grows from
    // level to level will pass it.
    for (size_t level = 0; level < weaponsOut.size(); ++level)
        EXPECT_LE(weaponsOut[level], 12) << "level " << level << ": spears stuck in the last enemies, nothing lost";
}

// The sim goes on through the reward panel: the chest a fifth level earns opens, its crafts
// are saved, and the next level starts; after the last level the chest opens too.
TEST_F(ProgramTest, SimOpensTheChestAfterTheFifthLevelAndGoesOn) {
    // Two runs: with 2 levels the chest must not stop the next level from starting; with 1 the sim
    // must open the chest before it ends.
    for (const auto& [levels, expected] :
         {std::pair{2, "start win chest craft start win "}, std::pair{1, "start win chest craft "}}) {
        fs::path trace = _dir / "t.jsonl";
        // Levels count from 0 here, so --level 4 is the fifth.
        std::string cmd = std::string(VALDRIN_BINARY) + " sim --level 4 --levels " + std::to_string(levels) +
                          " --seed 1 --bot --trace " + trace.string() + " >/dev/null 2>/dev/null";
        ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
        std::ifstream in(trace);
        std::string seen;
        for (std::string line; std::getline(in, line);) {
            if (line.find(R"("ev":"level_win")") != std::string::npos) seen += "win ";
            if (line.find(R"("ev":"chest")") != std::string::npos) {
                EXPECT_NE(line.find(R"("level":4,"rewards":[)"), std::string::npos) << line;
                seen += "chest ";
            }
            // A weapon record counts as the chest's craft only directly after the chest. Once
            // "craft " is added the string no longer ends in "chest ", so further weapon saves add
            // nothing, and neither do those made before the chest.
            if (line.find(R"("ev":"save")") != std::string::npos &&
                line.find(R"("key":"weapon_)") != std::string::npos && seen.ends_with("chest "))
                seen += "craft ";
            if (line.find(R"("ev":"level_start")") != std::string::npos) seen += "start ";
        }
        EXPECT_EQ(seen, expected) << levels << " levels";
    }
}

TEST_F(ProgramTest, SimLeavesOneWinInTheAnalyticsLog) {
    fs::path saves = _dir / "simsave";
    // Names a save folder of its own, because the analytics log is written there.
    std::string cmd = std::string(VALDRIN_BINARY) + " sim --level 0 --seed 1 --bot --save-dir " + saves.string() +
                      " >/dev/null 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    std::ifstream in(saves / "analytics.jsonl");
    std::string line;
    std::vector<std::string> events;
    int adverts = 0;
    while (std::getline(in, line)) {
        // Only the level status events are kept, since the log holds others too, such as adverts.
        if (line.find(R"("name":"level_status")") != std::string::npos) events.push_back(line);
        // The fight's banner is an advert shown, logged with its kind and result.
        if (line.find(R"("kind":"banner","result":"shown")") != std::string::npos) ++adverts;
    }
    // One in all: the win. A start or a second win logged beside it would make two.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find(R"("name":"level_status","params":{"0":"Win"})"), std::string::npos) << events[0];
    EXPECT_GE(adverts, 1);
}

TEST_F(ProgramTest, BalanceWritesOneRowPerLevelAndAPlotTheSameOnAnyNumberOfCoresOrThroughParallel) {
    // Three levels with the seeds 2, 3 and 4, and up to two tries at a level. The same options are
    // used in all three ways of running, otherwise the tables could not be equal.
    const std::string sweep = " --levels 1-3 --seeds 2-4 --spend greedy --retry 2";
    // Runs one command and returns the text of the balance.csv in its output folder. When it
    // fails, the message shows the command and what it wrote to standard error.
    auto run = [&](const std::string& how, const fs::path& out) {
        const fs::path err = _dir / "balance_err.txt";
        const std::string cmd = how + " 2>" + err.string();
        const int status = std::system(cmd.c_str());
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(WEXITSTATUS(status), 0) << cmd << "\n" << text.str();
        std::ifstream csv(out / "balance.csv");
        std::stringstream rows;
        rows << csv.rdbuf();
        return rows.str();
    };
    // Nine jobs at once here, two further down: neither the number nor the order in which fights
    // finish may change the table.
    const fs::path many = _dir / "many";
    const std::string csv =
        run(std::string(VALDRIN_BINARY) + " balance" + sweep + " --jobs 9 --out " + many.string(), many);
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "level,win_rate,win_rate_mean3,median_time_to_win,p90_time_to_win,tries,median_tries,"
                    "damage_taken,throws,hit_share,headshots,gold,upgrades,claimed_gold,powerups,revives");
    int level = 0;
    while (std::getline(lines, line)) {
        ++level;
        EXPECT_EQ(line.substr(0, line.find(',')), std::to_string(level));
        // The 16 columns make 15 commas. A level without a win leaves its times empty but keeps
        // their commas, so the count holds for it too.
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 15) << line;
        // stod stops at the next comma, so this reads the second column alone.
        const double winRate = std::stod(line.substr(line.find(',') + 1));
        EXPECT_GE(winRate, 0);
        EXPECT_LE(winRate, 1);
    }
    EXPECT_EQ(level, 3);
    SDL_Surface* png = IMG_Load((many / "balance.png").string().c_str());
    ASSERT_TRUE(png);
    // Lower limits only: the plot must be a real picture, while its exact size is free.
    EXPECT_GT(png->w, 600);
    EXPECT_GT(png->h, 300);
    SDL_FreeSurface(png);
    const fs::path two = _dir / "two";
    // Compared as text, to the last digit.
    EXPECT_EQ(run(std::string(VALDRIN_BINARY) + " balance" + sweep + " --jobs 2 --out " + two.string(), two), csv);

    // Planned, run by GNU parallel as on a cluster of one (":" is this machine, no ssh), and
    // collected: the same file.
    const fs::path outputs = _dir / "outputs";
    // The shell's redirection below does not create folders.
    fs::create_directories(outputs);
    // The plan is a list of commands that parallel reads from its input, so the test needs GNU
    // parallel on the machine. Results may arrive in any order, and the collecting step has to
    // cope with that.
    const std::string planned = std::string(VALDRIN_BINARY) + " balance --plan" + sweep + " | parallel -S : -j 2 > " +
                                (outputs / "sims.jsonl").string();
    // The status of a pipeline is that of its last command, parallel, which ends with a code other
    // than 0 when a job fails.
    ASSERT_EQ(WEXITSTATUS(std::system(planned.c_str())), 0) << planned;
    const fs::path collected = _dir / "collected";
    EXPECT_EQ(run(std::string(VALDRIN_BINARY) + " balance --collect " + outputs.string() + " --out " +
                      collected.string(),
                  collected),
              csv);
}
