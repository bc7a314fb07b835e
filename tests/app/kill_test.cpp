#include "engine/storage/save_store.hpp"
#include "game/foundation/game_key.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Valdrin::Utilities::GameKey;

namespace {

// What the save must hold at least: what the last check found plus every level line the killed
// run had printed (a line is printed once its level has ended, so its win and gold are stored).
struct Progress {
    int Level = 0;
    long long Gold = 0;
    long long Kills = 0;
    long long Headshots = 0;
};

std::string IntegrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return verdict;
}

// Starts the simulation with its standard output on a pipe; returns the pid and the read end.
std::pair<pid_t, int> StartSim(const Progress& from, int seed, const fs::path& dir) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, -1};
    const std::string level = std::to_string(from.Level), seedText = std::to_string(seed),
                      save = dir.string();
    pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::freopen("/dev/null", "w", stderr);
        execl(VALDRIN_BINARY, VALDRIN_BINARY, "sim", "--level", level.c_str(), "--levels", "4", "--bot",
              "--seed", seedText.c_str(), "--save-dir", save.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return {child, fds[0]};
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(fd);
    return text;
}

} // namespace

// Kills `valdrin sim` at random moments, again and again on one save folder, and checks after
// each kill that the save opens as sound and that nothing it had told as done went back.
// VALDRIN_KILLS sets the number of kills (scripts/fuzz runs hundreds).
TEST(KillTest, NoKillLosesOrDamagesWhatTheGameHadStored) {
    const char* asked = std::getenv("VALDRIN_KILLS");
    const int kills = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 6;
    std::error_code ec;
    const fs::path root = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    const fs::path dir = root / ("valdrin_kill_" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::mt19937 rng(20261224);
    // From before the first frame to well into the second level (a level takes about a second).
    std::uniform_int_distribution<int> killAfterMs(0, 2500);

    Progress stored;
    int lost = 0, corrupt = 0, midLevel = 0, linesSeen = 0;
    for (int k = 0; k < kills; ++k) {
        auto [child, out] = StartSim(stored, k + 1, dir);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0)
            << "the sim failed by itself: " << WEXITSTATUS(status);

        Progress acknowledged = stored;
        std::istringstream lines(ReadAll(out));
        for (std::string line; std::getline(lines, line) && !lines.eof();) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded()) continue;
            ++linesSeen;
            if (j["outcome"] == "win") ++acknowledged.Level;
            acknowledged.Gold += j["gold"].get<long long>();
            acknowledged.Kills += j["kills"].get<long long>();
            acknowledged.Headshots += j["headshots"].get<long long>();
        }
        midLevel += fs::exists(dir / Engine::SaveStore::FILE_NAME) ? 1 : 0;

        const fs::path file = dir / Engine::SaveStore::FILE_NAME;
        if (fs::exists(file) && IntegrityOf(file) != "ok") {
            ++corrupt;
            ADD_FAILURE() << "kill " << k << ": the integrity check failed";
        }
        auto store = Engine::SaveStore::Open(dir);
        if (!store || !store->RecoveryNotice().empty()) {
            ++corrupt;
            ADD_FAILURE() << "kill " << k << ": the save did not open as sound";
            fs::remove_all(dir);
            stored = {};
            continue;
        }
        const Progress now{store->GetInt(GameKey::KEY_LEVEL).value_or(0),
                           store->GetInt(GameKey::KEY_GOLD).value_or(0),
                           store->GetInt(GameKey::KEY_NUMBER_KILLED_ENEMY).value_or(0),
                           store->GetInt(GameKey::KEY_NUMBER_HEADSHOT).value_or(0)};
        if (now.Level < acknowledged.Level || now.Gold < acknowledged.Gold ||
            now.Kills < acknowledged.Kills || now.Headshots < acknowledged.Headshots) {
            ++lost;
            ADD_FAILURE() << "kill " << k << ": level " << now.Level << " gold " << now.Gold << " kills "
                          << now.Kills << " headshots " << now.Headshots << " after level "
                          << acknowledged.Level << " gold " << acknowledged.Gold << " kills "
                          << acknowledged.Kills << " headshots " << acknowledged.Headshots
                          << " were told as done";
        }
        stored = now;
    }
    fs::remove_all(dir);
    std::printf("kill test: %d kills, %d lost, %d corrupt; %d level lines acknowledged, reached level %d "
                "with %lld gold\n",
                kills, lost, corrupt, linesSeen, stored.Level, stored.Gold);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(corrupt, 0);
    EXPECT_GT(midLevel, 0) << "no kill landed after the save was opened";
}
