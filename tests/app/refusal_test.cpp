#include "engine/storage/save_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int Code;
    std::string Err;
    std::string Trace;
};

// Runs the real program as a careless user would; what it says on stderr and in its trace is
// kept. The shell line is given whole, so a test may set the environment or limits around it.
class RefusalTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("valdrin_refusal_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    Outcome Shell(const std::string& before, const std::string& args) {
        const fs::path err = _dir / "stderr.txt", trace = _dir / "trace.jsonl";
        fs::remove(trace);
        const std::string cmd =
            before + " " + VALDRIN_BINARY + " " + args + " 2>" + err.string() + " >/dev/null";
        const int status = std::system(("bash -c '" + cmd + "'").c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), Read(err), Read(trace)};
    }
    Outcome Valdrin(const std::string& args) { return Shell("", args + " --save-dir " + Save().string()); }
    fs::path Save() const { return _dir / "save"; }
    std::string TraceArg() const { return " --trace " + (_dir / "trace.jsonl").string(); }
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path p = _dir / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static int Lines(const std::string& text) {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }

    fs::path _dir;
};

std::string ShippedFile(const std::string& name) {
    std::ifstream in(std::string(VALDRIN_DATA_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ShippedConfig() {
    return ShippedFile("config.json");
}

} // namespace

TEST_F(RefusalTest, DamagedAssetsAndInputsAreRefusedWithOneLine) {
    std::string huge = ShippedConfig(), twice = ShippedConfig();
    // The first row's health, whatever the tables say it is.
    const size_t at = huge.find("\"maxHp\": "), length = huge.find(',', at) - at;
    const std::string health = huge.substr(at, length);
    huge.replace(at, length, "\"maxHp\": 1e400");
    twice.replace(at, length, health + ", \"maxHp\": 26");
    Write("huge/config.json", huge);
    Write("twice/config.json", twice);
    // The layouts beside the tables are read as strictly.
    std::string layouts = ShippedFile("layouts.json"), hugeLayout = layouts, twiceLayout = layouts;
    hugeLayout.replace(hugeLayout.find("\"corner\": 52"), 12, "\"corner\": 5e999");
    twiceLayout.replace(twiceLayout.find("\"corner\": 52"), 12, "\"corner\": 52, \"corner\": 9");
    for (const char* folder : {"huge_layout", "twice_layout", "folder_layout"})
        Write(std::string(folder) + "/config.json", ShippedConfig());
    Write("huge_layout/layouts.json", hugeLayout);
    Write("twice_layout/layouts.json", twiceLayout);
    fs::create_directories(_dir / "folder_layout/layouts.json");
    // And so are the shop's and the calendar's offers.
    std::string offers = ShippedFile("offers.json");
    offers.replace(offers.find("\"amount\": 100"), 13, "\"amount\": 0");
    // A shop item of crafts for the plain spear, whose upgrades take gold alone, gives nothing.
    std::string dead = ShippedFile("offers.json");
    dead.replace(dead.find("\"CraftWeapon\", \"id\": 1"), 22, "\"CraftWeapon\", \"id\": 0");
    std::string negative = ShippedFile("offers.json");
    negative.replace(negative.find("\"revive\": "), 10, "\"revive\": -");
    for (const char* folder : {"zero_offer", "folder_offers", "dead_offer", "negative_limit"}) {
        Write(std::string(folder) + "/config.json", ShippedConfig());
        Write(std::string(folder) + "/layouts.json", layouts);
        Write(std::string(folder) + "/reward_config.json", ShippedFile("reward_config.json"));
    }
    Write("zero_offer/offers.json", offers);
    Write("dead_offer/offers.json", dead);
    Write("negative_limit/offers.json", negative);
    // An unlock priced in videos below its gold at the video's one rate.
    std::string cheapVideos = ShippedConfig();
    const std::string venom = "\"goldToUnlock\": 300, \"numberOfAdsToUnlock\": 3";
    cheapVideos.replace(cheapVideos.find(venom), venom.size(),
                        "\"goldToUnlock\": 300, \"numberOfAdsToUnlock\": 2");
    Write("video_price/config.json", cheapVideos);
    for (const char* file : {"layouts.json", "reward_config.json", "offers.json"})
        Write(std::string("video_price/") + file, ShippedFile(file));
    // And the counts the fight's pools are prewarmed to.
    Write("bad_pools/config.json", ShippedConfig());
    for (const char* file : {"layouts.json", "reward_config.json", "offers.json"})
        Write(std::string("bad_pools/") + file, ShippedFile(file));
    Write("bad_pools/pools.json", R"({"WeaponPool": {"Arrow": -1}})");
    // And the plan of the fight's pickups.
    Write("bad_pickups/config.json", ShippedConfig());
    for (const char* file : {"layouts.json", "reward_config.json", "offers.json", "pools.json"})
        Write(std::string("bad_pickups/") + file, ShippedFile(file));
    std::string pickups = ShippedFile("pickups.json");
    pickups.replace(pickups.find("\"id\": 1"), 7, "\"id\": 9");
    Write("bad_pickups/pickups.json", pickups);
    // And the fight's own numbers.
    Write("bad_fight/config.json", ShippedConfig());
    for (const char* file : {"layouts.json", "reward_config.json", "offers.json", "pools.json", "pickups.json"})
        Write(std::string("bad_fight/") + file, ShippedFile(file));
    std::string fight = ShippedFile("fight.json");
    const std::string stun = "\"stun_time\": 2.5";
    fight.replace(fight.find(stun), stun.size(), "\"stun_time\": -1");
    Write("bad_fight/fight.json", fight);
    fs::create_directories(_dir / "folder_offers/offers.json");
    fs::create_directories(_dir / "folder/config.json");
    // Files that never end: a pipe nobody writes to, an endless device, one too large.
    fs::create_directories(_dir / "fifo");
    ASSERT_EQ(mkfifo((_dir / "fifo/config.json").c_str(), 0644), 0);
    fs::create_directories(_dir / "endless");
    fs::create_symlink("/dev/zero", _dir / "endless/config.json");
    Write("oversized/config.json", ShippedConfig() + std::string(9 << 20, ' '));
    Write("nul.jsonl", std::string("{\"frame\":1,\"type\":\"down\",\"x\":10,\"y\":10}\0garbage\n", 47));
    fs::create_directories(_dir / "input_folder");
    struct Case {
        std::string Args;
        int Code;
        std::string Says;
    };
    const Case cases[] = {
        {"--data " + (_dir / "huge").string(), 3, "number too large at line"},
        {"--data " + (_dir / "twice").string(), 3, "key \"maxHp\" appears twice in EnemyConfigs[0]"},
        {"--data " + (_dir / "folder").string(), 3, "config.json: is a folder, not a file"},
        {"--data " + (_dir / "fifo").string(), 3, "config.json: is not a regular file"},
        {"--data " + (_dir / "endless").string(), 3, "config.json: is not a regular file"},
        {"--data " + (_dir / "oversized").string(), 3, "config.json: is larger than 8 MB"},
        {"--data " + (_dir / "huge_layout").string(), 3,
         "layouts.json: not valid JSON (number too large at line 3"},
        {"--data " + (_dir / "twice_layout").string(), 3,
         "layouts.json: key \"corner\" appears twice in home.Gold"},
        {"--data " + (_dir / "folder_layout").string(), 3, "layouts.json: is a folder, not a file"},
        {"--data " + (_dir / "zero_offer").string(), 3,
         "offers.json: shop tab 0, item 0, reward 0: \"amount\" must be an integer from 1 to 1000000"},
        {"--data " + (_dir / "folder_offers").string(), 3, "offers.json: is a folder, not a file"},
        {"--data " + (_dir / "dead_offer").string(), 3,
         "offers.json: shop tab 1, item 0, reward 0: \"id\" names weapon 0, whose upgrades take no crafts: "
         "its "
         "crafts would give nothing usable"},
        {"--data " + (_dir / "negative_limit").string(), 3,
         "offers.json: videos, daily_limit: \"revive\" must be an integer from 0 to 1000"},
        {"--data " + (_dir / "video_price").string(), 3,
         "config.json: PlayerWeaponInfos[1]: \"numberOfAdsToUnlock\" must be 3, its 300 gold in videos "
         "(offers.json "
         "videos \"gold_per_video\" is 100)"},
        {"--data " + (_dir / "bad_pools").string(), 3,
         "pools.json: \"WeaponPool\": \"Arrow\" must be an integer from 0 to 256"},
        {"--data " + (_dir / "bad_pickups").string(), 3,
         "pickups.json: \"kinds\"[2]: \"id\" must name a power-up (0 to 1)"},
        {"--data " + (_dir / "bad_fight").string(), 3,
         "fight.json: \"weapons\": \"stun_time\" must be a number from 0 to 30"},
        {"--input " + (_dir / "input_folder").string(), 2, "input_folder is a folder"},
        {"--input " + (_dir / "nul.jsonl").string(), 2, "nul.jsonl line 1: holds a NUL byte"},
    };
    for (const Case& c : cases) {
        Outcome r = Valdrin("--headless --frames 5 " + c.Args);
        EXPECT_EQ(r.Code, c.Code) << c.Args << ": " << r.Err;
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
        EXPECT_EQ(Lines(r.Err), 1) << r.Err;
    }
}

TEST_F(RefusalTest, ToolsKeepTheirSaveInMemoryUnlessToldWhere) {
    // A home of its own, so that the platform's data folder is one the test can look into.
    const std::string env = "unset VALDRIN_SAVE_DIR; export HOME=" + _dir.string() +
                            " XDG_DATA_HOME=" + (_dir / "data").string() + ";";
    const std::string picture = (_dir / "p.png").string();
    const std::string runs[] = {"--headless --frames 5", "--headless --scene Gameplay --frames 30",
                                "shot --scene MainMenu --frames 2 --out " + picture};
    for (const std::string& args : runs) {
        Outcome r = Shell(env, args);
        EXPECT_EQ(r.Code, 0) << args << ": " << r.Err;
        EXPECT_FALSE(fs::exists(_dir / "data")) << args << " wrote into the player's data folder";
    }
    // The player's save folder, exported for the game, is still the player's: only --save-dir
    // gives a tool a save on disk.
    const std::string exported = env + " export VALDRIN_SAVE_DIR=" + Save().string() + ";";
    Outcome game = Shell(exported, "--headless --frames 5");
    EXPECT_EQ(game.Code, 0) << game.Err;
    EXPECT_FALSE(fs::exists(Save() / "save.db")) << "a tool wrote into VALDRIN_SAVE_DIR";
    Outcome told = Shell(exported, "--headless --frames 5 --save-dir " + Save().string());
    EXPECT_EQ(told.Code, 0) << told.Err;
    EXPECT_TRUE(fs::exists(Save() / "save.db"));
}

TEST_F(RefusalTest, TheRecoveryNoticeIsShownInTheGame) {
    Write("save/save.db", std::string(4096, '\x5a'));
    Outcome r = Valdrin("--headless --frames 10" + TraceArg());
    EXPECT_EQ(r.Code, 0) << r.Err;
    const std::string notice = Engine::SaveStore::RECOVERY_NOTICE;
    EXPECT_NE(r.Trace.find(R"("ev":"inform")"), std::string::npos) << "a toast, not only a line on stderr";
    EXPECT_NE(r.Trace.find(notice), std::string::npos);
}

TEST_F(RefusalTest, ASecondCopyOnTheSameSaveIsRefusedAtStart) {
    auto first = Engine::SaveStore::Open(Save());
    ASSERT_TRUE(first);
    Outcome r = Valdrin("--headless --frames 5");
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err, "valdrin: cannot open the save in " + Save().string() +
                         ": another copy of Valdrin is using it\n");
}

TEST_F(RefusalTest, ASimThatCouldNotSaveSaysSoAndFails) {
    // A file-size limit plays the part of a full disk once the save has taken its first writes.
    Outcome r =
        Shell("trap \"\" XFSZ; ulimit -f 48;", "sim --level 0 --bot --seed 1 --save-dir " + Save().string());
    EXPECT_EQ(r.Code, 1) << r.Err;
    const std::string told = "valdrin: Progress cannot be saved: ";
    const auto first = r.Err.find(told);
    ASSERT_NE(first, std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find(told, first + 1), std::string::npos) << "told once: " << r.Err;
    EXPECT_NE(r.Err.find("valdrin: some progress could not be saved: "), std::string::npos) << r.Err;
}

// Where no display can be reached the window is refused, naming the cause and the way without
// one; a missing sound device is a single line, and the game plays on (until the timeout ends it).
TEST_F(RefusalTest, NoDisplayIsRefusedAndNoSoundIsOneLine) {
    Outcome r = Shell("unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER;", "--save-dir " + Save().string());
    EXPECT_EQ(r.Code, 1) << r.Err;
    EXPECT_EQ(Lines(r.Err), 1) << r.Err;
    EXPECT_NE(r.Err.find("no display"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("--headless"), std::string::npos) << r.Err;

    // Under the leak checker the sound libraries SDL loads and unloads again leave what they
    // allocated behind, unnamed; they are not the game's, and this case reads every line of stderr.
    Outcome played = Shell("export SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\"; timeout 2",
                           "--save-dir " + Save().string());
    EXPECT_EQ(played.Code, 124) << "the game ended by itself: " << played.Err;
    EXPECT_LE(Lines(played.Err), 1) << played.Err;
    if (!played.Err.empty()) {
        EXPECT_NE(played.Err.find("no sound device"), std::string::npos) << played.Err;
    }
}
