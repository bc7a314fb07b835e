/*
 * Plays a range of levels with a range of seeds in child processes and turns the JSON lines they
 * print into a CSV table and a plot. RunBalance takes one of three routes: print the command
 * lines, read outputs saved earlier, or run the sims on a pool of threads. The last two turn lines
 * into SimResult values with ReadSim and meet in Finish, where Tabulate sorts and checks the
 * fights, Summarise makes one row per level and WriteFiles stores the rows. Levels count from 1
 * here but from 0 in a sim's arguments and output, so SimArguments subtracts one and ReadSim adds
 * it back.
 */
#include "app/balance.hpp"

#include "app/balance_plot.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The sims inherit this program's environment.
extern char** environ;

namespace Valdrin::App {

namespace fs = std::filesystem;

namespace {

// Nearest rank: the smallest value with at least `share` of the values at or below it.
double Percentile(std::vector<double> values, double share) {
    // The list is a copy, so sorting it leaves the caller's order alone. It must hold at least one
    // value, because the last line reads an element without checking.
    std::sort(values.begin(), values.end());
    // With 5 values and a share of 0.9 the rank is ceil(4.5) = 5, the largest value; with 4 values
    // and 0.5 it is 2, so the second value is taken and no two are averaged.
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
    // A share of 0 gives rank 0, and taking 1 from that unsigned number would wrap round, hence
    // the floor of 1.
    return values[std::max<size_t>(rank, 1) - 1];
}

std::string Number(double v, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// The sim's own arguments for one seed's run of levels: the skilled bot with the noise flags and
// habits given, every level on one save, spending as asked.
std::vector<std::string> SimArguments(const std::string& program, const Options& o, int seed) {
    // The first word is both the file RunChild starts and the child's argv[0]. Levels 5 to 12
    // become --level 4 --levels 8: a start counted from 0 and a count that includes both ends.
    std::vector<std::string> args = {program,         "sim",
                                     "--bot",         "skilled",
                                     "--level",       std::to_string(o.FirstLevel - 1),
                                     "--levels",      std::to_string(o.LastLevel - o.FirstLevel + 1),
                                     "--spend",       o.Spend,
                                     "--seed",        std::to_string(seed)};
    // An unset value leaves its flag out, so the sim keeps its own default, while a value of 0
    // that was given is still passed on.
    auto flag = [&args](const char* name, const std::optional<float>& value) {
        if (!value) return;
        args.emplace_back(name);
        args.push_back(Number(*value, 4));
    };
    flag("--aim-noise", o.AimNoise);
    flag("--power-noise", o.PowerNoise);
    flag("--think", o.Think);
    if (o.Retry > 0) {
        args.emplace_back("--retry");
        args.push_back(std::to_string(o.Retry));
    }
    // A habit is passed on by its absence: there is no flag for one that is on.
    if (!o.PlayerHabits.Claims) args.emplace_back("--no-claims");
    if (!o.PlayerHabits.PowerUps) args.emplace_back("--no-powerups");
    if (!o.PlayerHabits.Revives) args.emplace_back("--no-revive");
    if (!o.DataDir.empty()) {
        args.emplace_back("--data");
        args.push_back(o.DataDir);
    }
    return args;
}

// A word as a POSIX shell reads it back unchanged.
std::string ShellWord(const std::string& word) {
    // An empty word does not count as plain, since without quotes the shell would drop it and
    // shift the arguments after it.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_./=:,+", c);
    });
    if (plain) return word;
    // Nothing is special inside single quotes except the quote itself, so each one closes the
    // text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Starts the sim with its arguments as they are (no shell between), its standard error silenced,
// and hands on each line it prints as it comes. False when it could not start or did not exit
// cleanly.
bool RunChild(const std::vector<std::string>& args, const std::function<void(const std::string&)>& onLine) {
    int out[2];
    if (::pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these actions out in the order they are added, so the pipe must be copied
    // onto standard output before its original descriptor is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The pointers lead into the strings of args, which therefore must not change or go away
    // before the spawn.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns the error number instead of setting errno, and it takes argv[0] as a
    // path without searching PATH.
    const int started = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (started != 0) {
        ::close(out[0]);
        return false;
    }
    char buffer[4096];
    std::string pending;
    // A read of 0 bytes means that no write end of the pipe is open any more, which is how the end
    // of the output is noticed.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        // One read can bring several lines or part of one. After {"a":1}, a line break and {"b"
        // the first line is handed on and {"b" waits in pending for the next read.
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            onLine(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    // The last line may come without a line break and would otherwise be lost.
    if (!pending.empty()) onLine(pending);
    ::close(out[0]);
    int status = 0;
    // Waiting also clears the ended child from the process table; a signal that interrupts the
    // wait just starts it again.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status of its own and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// This program's own path, for a planned sim to run it.
std::string ProgramPath() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

// The folder's error code is not looked at here: if the folder could not be made, opening the CSV
// fails and is reported below. The table is written first, so it stays in place when the plot
// fails.
bool WriteFiles(const std::vector<LevelFigures>& rows, const std::string& title, const fs::path& out) {
    std::error_code ec;
    fs::create_directories(out, ec);
    std::ofstream csv(out / "balance.csv");
    csv << BalanceCsv(rows);
    // Closing flushes the buffer, so the test that follows also sees a write that fails late, as
    // on a full disk.
    csv.close();
    if (!csv) {
        std::fprintf(stderr, "valdrin: cannot write %s\n", (out / "balance.csv").string().c_str());
        return false;
    }
    if (!PlotBalance(rows, title, out / "balance.png")) {
        std::fprintf(stderr, "valdrin: cannot write %s\n", (out / "balance.png").string().c_str());
        return false;
    }
    return true;
}

// Gives the exit code for both routes that end in files: 2 when the fights do not make a full
// table, 1 when a file cannot be written, 0 otherwise.
int Finish(const std::vector<SimResult>& fights, const std::string& title, const fs::path& out) {
    std::vector<LevelFigures> rows;
    std::string why;
    if (!Tabulate(fights, rows, why)) {
        std::fprintf(stderr, "valdrin: %s\n", why.c_str());
        return 2;
    }
    return WriteFiles(rows, title, out) ? 0 : 1;
}

// balance --plan: the sims' command lines, one a line, for any runner of command lines.
int PrintPlan(const Options& o) {
    // The real path is used here, not the /proc link by process number that RunBalance uses,
    // because the printed lines are run after this process has ended.
    const std::string program = ProgramPath();
    for (int seed = o.FirstSeed; seed <= o.LastSeed; ++seed) {
        std::string line;
        for (const std::string& word : SimArguments(program, o, seed))
            line += (line.empty() ? "" : " ") + ShellWord(word);
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

// balance --collect DIR: every file of the folder holds sims' lines (one seed's or many).
int Collect(const Options& o) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(o.CollectDir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".jsonl") files.push_back(entry.path());
    if (ec || files.empty()) {
        std::fprintf(stderr, "valdrin: --collect finds no sims' outputs (*.jsonl) in %s\n", o.CollectDir.c_str());
        return 2;
    }
    // A folder lists its files in no fixed order; sorting makes the first bad line reported the
    // same one each time.
    std::sort(files.begin(), files.end());
    std::vector<SimResult> fights;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            // Blank lines are counted before they are skipped, so the number in the message
            // matches the line in the file.
            ++number;
            if (line.empty()) continue;
            SimResult r;
            if (!ReadSim(line, r)) {
                std::fprintf(stderr, "valdrin: %s line %d is no sim's line of a seeded fight\n",
                             file.string().c_str(), number);
                return 2;
            }
            fights.push_back(r);
        }
    }
    return Finish(fights, "Valdrin balance: collected from " + fs::path(o.CollectDir).filename().string(),
                  o.OutPath);
}

} // namespace

bool ReadSim(const std::string& simLine, SimResult& out) {
    // The last argument turns exceptions off: text that is not JSON comes back as a discarded
    // value, which the next test refuses.
    auto line = nlohmann::json::parse(simLine, nullptr, false);
    if (line.is_discarded() || !line.is_object() || !line.contains("outcome") || !line.contains("sim_seconds") ||
        !line.contains("seed") || !line.contains("level") || !line["seed"].is_number_integer() ||
        !line["level"].is_number_integer())
        return false;
    // Reached after the checks on shape, so a refused line leaves out as it was.
    out = SimResult{};
    out.Seed = line["seed"].get<long long>();
    out.Level = line["level"].get<int>() + 1;
    // Keys missing from the line fall back to the default given here, so a line without "try"
    // counts as a first try.
    out.Try = line.value("try", 1);
    out.Win = line["outcome"] == "win";
    out.Seconds = line.value("sim_seconds", 0.0);
    out.Gold = line.value("gold", 0);
    out.Upgrades = line.value("upgrades", 0);
    out.Throws = line.value("throws", 0);
    out.Hits = line.value("hits", 0);
    out.Headshots = line.value("headshot_kills", 0);
    out.DamageTaken = line.value("damage_taken", 0);
    out.ClaimedGold = line.value("claimed_gold", 0);
    out.PowerUps = line.value("powerups", 0);
    out.Revives = line.value("revives", 0);
    return true;
}

LevelFigures Summarise(int level, const std::vector<SimResult>& fights) {
    LevelFigures f;
    f.Level = level;
    if (fights.empty()) return f;
    std::vector<double> wins;
    // Holds the highest try number seen for each seed; a seed met for the first time starts from
    // 0.
    std::map<long long, int> triesBySeed;
    double throws = 0, hits = 0;
    for (const SimResult& s : fights) {
        if (s.Win) wins.push_back(s.Seconds);
        triesBySeed[s.Seed] = std::max(triesBySeed[s.Seed], s.Try);
        f.DamageTaken += s.DamageTaken;
        throws += s.Throws;
        hits += s.Hits;
        f.Headshots += s.Headshots;
        f.Gold += s.Gold;
        f.Upgrades += s.Upgrades;
        f.ClaimedGold += s.ClaimedGold;
        f.PowerUps += s.PowerUps;
        f.Revives += s.Revives;
    }
    const auto n = static_cast<double>(fights.size());
    f.WinRate = static_cast<double>(wins.size()) / n;
    // Percentile cannot take an empty list, so a level without a win keeps both times unset.
    if (!wins.empty()) {
        f.MedianTimeToWin = Percentile(wins, 0.5);
        f.P90TimeToWin = Percentile(wins, 0.9);
    }
    std::vector<double> tries;
    for (const auto& [seed, count] : triesBySeed)
        tries.push_back(count);
    // Fights divided by seeds: with one seed trying once and another three times, 4 fights over 2
    // seeds give 2, while the median by nearest rank is 1.
    f.Tries = n / static_cast<double>(tries.size());
    f.MedianTries = Percentile(tries, 0.5);
    // Pooled over the level, not averaged per fight: 3 hits in 4 throws and 1 in 16 give 4 / 20 =
    // 0.2.
    f.HitShare = throws > 0 ? hits / throws : 0;
    f.Throws = throws / n;
    // Up to here these fields hold sums; this step turns them into means in place, so it must run
    // once and after the loop.
    for (double* mean : {&f.DamageTaken, &f.Headshots, &f.Gold, &f.Upgrades, &f.ClaimedGold, &f.PowerUps, &f.Revives})
        *mean /= n;
    return f;
}

bool Tabulate(const std::vector<SimResult>& given, std::vector<LevelFigures>& rows, std::string& why) {
    rows.clear();
    if (given.empty()) {
        why = "no sim reported a fight";
        return false;
    }
    // In one order whatever order the sims finished or the files were read in, so the sums and
    // so the figures come out the same to the last digit.
    std::vector<SimResult> fights = given;
    std::sort(fights.begin(), fights.end(), [](const SimResult& a, const SimResult& b) {
        return std::tie(a.Level, a.Seed, a.Try) < std::tie(b.Level, b.Seed, b.Try);
    });
    std::map<int, std::vector<SimResult>> byLevel;
    std::set<long long> seeds;
    for (const SimResult& f : fights) {
        byLevel[f.Level].push_back(f);
        seeds.insert(f.Seed);
    }
    // Goes through every number between the ends, not just the levels seen. For a gap byLevel
    // makes an empty list, whose set of seeds cannot match, so the gap is reported as played by 0
    // seeds.
    for (int level = byLevel.begin()->first; level <= byLevel.rbegin()->first; ++level) {
        const std::vector<SimResult>& at = byLevel[level];
        std::set<long long> here;
        for (const SimResult& f : at)
            here.insert(f.Seed);
        if (here != seeds) {
            why = "level " + std::to_string(level) + " was played by " + std::to_string(here.size()) + " of the " +
                  std::to_string(seeds.size()) + " seeds";
            return false;
        }
        rows.push_back(Summarise(level, at));
    }
    // A second pass, because each mean needs the win rate of the row after it.
    for (size_t i = 0; i < rows.size(); ++i) {
        // The window shrinks at the ends: win rates 1, 0.5 and 0 give means 0.75, 0.5 and 0.25.
        const size_t from = i > 0 ? i - 1 : 0, to = std::min(rows.size() - 1, i + 1);
        double sum = 0;
        for (size_t j = from; j <= to; ++j)
            sum += rows[j].WinRate;
        rows[i].WinRateMean3 = sum / static_cast<double>(to - from + 1);
    }
    return true;
}

std::string BalanceCsv(const std::vector<LevelFigures>& rows) {
    std::string csv = "level,win_rate,win_rate_mean3,median_time_to_win,p90_time_to_win,tries,median_tries,"
                      "damage_taken,throws,hit_share,headshots,gold,upgrades,claimed_gold,powerups,revives\n";
    // The order of the fields must follow the header above. A missing time becomes an empty cell,
    // so that it is not read as a win in 0 seconds.
    for (const LevelFigures& r : rows) {
        csv += std::to_string(r.Level) + "," + Number(r.WinRate, 3) + "," + Number(r.WinRateMean3, 3) + "," +
               (r.MedianTimeToWin ? Number(*r.MedianTimeToWin, 1) : "") + "," +
               (r.P90TimeToWin ? Number(*r.P90TimeToWin, 1) : "") + "," + Number(r.Tries, 2) + "," +
               Number(r.MedianTries, 0) + "," + Number(r.DamageTaken, 1) + "," + Number(r.Throws, 1) + "," +
               Number(r.HitShare, 3) + "," + Number(r.Headshots, 2) + "," + Number(r.Gold, 1) + "," +
               Number(r.Upgrades, 2) + "," + Number(r.ClaimedGold, 1) + "," + Number(r.PowerUps, 2) + "," +
               Number(r.Revives, 2) + "\n";
    }
    return csv;
}

int RunBalance(const Options& o) {
    if (!o.CollectDir.empty()) return Collect(o);
    if (o.Plan) return PrintPlan(o);
    // The sims run this very program, even when the file is rebuilt while they run.
    const std::string program = "/proc/" + std::to_string(::getpid()) + "/exe";
    std::error_code ec;
    if (!fs::exists(program, ec)) {
        std::fprintf(stderr, "valdrin: cannot find this program to start the sims (%s)\n", program.c_str());
        return 1;
    }
    // Every seed is its own process playing the levels in turn on its own save: the figures are
    // the same however many run at once.
    const int seeds = o.LastSeed - o.FirstSeed + 1;
    std::vector<std::vector<SimResult>> results(static_cast<size_t>(seeds));
    // Each slot is written by the one worker that took its index, so no lock is needed. A vector
    // of bool would not do, since its neighbours share a byte.
    std::vector<char> ok(static_cast<size_t>(seeds), 0);
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex progress;
    const int jobs =
        o.Jobs > 0 ? o.Jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    auto fightDone = [&] {
        const int finished = ++done;
        std::lock_guard lock(progress);
        std::fprintf(stderr, "\rbalance: %d fights (levels %d-%d, seeds %d-%d, %d at once)", finished, o.FirstLevel,
                     o.LastLevel, o.FirstSeed, o.LastSeed, jobs);
        std::fflush(stderr);
    };
    auto worker = [&] {
        // The atomic step hands each index to one worker; a number past the end just stops the
        // loop.
        for (int i = next++; i < seeds; i = next++) {
            const auto k = static_cast<size_t>(i);
            bool read = true;
            // The lambda runs on this worker's own thread, inside RunChild, so the locals it
            // refers to are still alive.
            const bool exited = RunChild(SimArguments(program, o, o.FirstSeed + i), [&](const std::string& line) {
                SimResult r;
                // After the first unreadable line the rest are no longer parsed. Blank results are
                // still stored, but the seed is marked as failed and the run then ends before
                // using them.
                read = read && ReadSim(line, r);
                results[k].push_back(r);
                fightDone();
            });
            ok[k] = exited && read;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < std::min(jobs, seeds); ++t)
        threads.emplace_back(worker);
    // Joining makes all results visible to this thread, and it keeps this process, and with it the
    // /proc link, alive until the sims are done.
    for (auto& t : threads)
        t.join();
    std::fprintf(stderr, "\n");

    const auto failed = std::count(ok.begin(), ok.end(), 0);
    // A single failed seed stops the run before any file is written, since Tabulate needs the same
    // seeds at every level.
    if (failed > 0) {
        const auto first = static_cast<int>(std::find(ok.begin(), ok.end(), 0) - ok.begin());
        std::fprintf(stderr, "valdrin: %ld of %d sims failed to report every level, the first seed %d\n",
                     static_cast<long>(failed), seeds, o.FirstSeed + first);
        return 1;
    }
    std::vector<SimResult> fights;
    for (const auto& seed : results)
        fights.insert(fights.end(), seed.begin(), seed.end());
    const std::string title = "Valdrin balance: levels " + std::to_string(o.FirstLevel) + "-" +
                              std::to_string(o.LastLevel) + ", seeds " + std::to_string(o.FirstSeed) + "-" +
                              std::to_string(o.LastSeed) + ", spend " + o.Spend + (o.Retry > 0 ? ", retries" : "");
    return Finish(fights, title, o.OutPath);
}

} // namespace Valdrin::App
