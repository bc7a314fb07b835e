/*
 * Plays a range of levels many times over in child processes of this same executable and boils
 * what they report down to one row per level, written as a CSV table and a chart. RunBalance
 * starts worker threads that draw seeds from a shared counter; for each seed RunSeed starts one
 * sim through RunChild, collects its output lines, cuts its trace by level and lets ReadSim merge
 * each line with its piece. Once the threads are joined the results are turned from per seed to
 * per level and pass through Summarise, BalanceCsv and PlotBalance. One failed seed ends the run
 * before the table or chart is written.
 */
#include "app/balance.hpp"

#include "app/balance_plot.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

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
    std::sort(values.begin(), values.end());
    // Four values at share 0.5 give rank 2, the second smallest; five at 0.9 give 4.5, rounded up
    // to rank 5, the largest. The list must not be empty, which Summarise makes sure of by asking
    // only when some seed won.
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
    // Ranks count from 1 and indexes from 0; the lower bound of 1 keeps a share of 0 from wrapping
    // round to a huge index.
    return values[std::max<size_t>(rank, 1) - 1];
}

std::string Number(double v, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// A hit can take no more than a whole life: a fireball's outright kill counts as the player's
// full health.
constexpr int PLAYER_FULL_HEALTH = 100;

// The sim's own arguments for one seed's run of levels: the skilled bot with the noise flags
// given, every level once on one save, spending as asked.
std::vector<std::string> SimArguments(const fs::path& program, const Options& o, int seed,
                                      const fs::path& trace) {
    // The options count levels from 1 and the sim counts stored levels from 0, while --levels is a
    // count here: levels 5 to 8 become --level 4 --levels 4.
    std::vector<std::string> args = {program.string(), "sim",
                                     "--bot",          "skilled",
                                     "--level",        std::to_string(o.FirstLevel - 1),
                                     "--levels",       std::to_string(o.LastLevel - o.FirstLevel + 1),
                                     "--spend",        o.Spend,
                                     "--seed",         std::to_string(seed),
                                     "--trace",        trace.string()};
    // A noise setting that was not given is left out altogether, so the child sees it as not given
    // too.
    auto flag = [&args](const char* name, const std::optional<float>& value) {
        if (!value) return;
        args.emplace_back(name);
        args.push_back(Number(*value, 4));
    };
    flag("--aim-noise", o.AimNoise);
    flag("--power-noise", o.PowerNoise);
    flag("--think", o.Think);
    if (!o.DataDir.empty()) {
        args.emplace_back("--data");
        args.push_back(o.DataDir);
    }
    return args;
}

// Starts the sim with its arguments as they are (no shell between), its standard error silenced,
// and hands on each line it prints as it comes. False when it could not start or did not exit
// cleanly.
bool RunChild(const std::vector<std::string>& args, const std::function<void(const std::string&)>& onLine) {
    int out[2];
    if (::pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: the write end is first copied on to standard output, and only then are
    // the pipe's own two descriptors closed in the child.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the spawn returns;
    // the null pointer added after them ends the list.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent gives up its write end as well: while it held that open, read would never report
    // the end of the child's output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // posix_spawn returns an error number, 0 for success; on failure there is no child to wait
    // for, only the read end to close.
    if (started != 0) {
        ::close(out[0]);
        return false;
    }
    char buffer[4096];
    std::string pending;
    // A read of 0 means that the write end is closed everywhere. A read cut short by a signal is
    // tried again; any other error stops the reading, but the child is still waited for below.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        // A read may end in mid-line or hold several lines, so the unfinished tail stays in
        // pending: "ab\ncd" and then "e\n" hand on "ab" and "cde".
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            onLine(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    // A last line without a newline still counts as a line.
    if (!pending.empty()) onLine(pending);
    ::close(out[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal counts as failed, just like one with a non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One seed's run: a result per level, in order; false unless every level reported.
bool RunSeed(const std::vector<std::string>& args, const fs::path& trace, int levels,
             const std::function<void()>& levelDone, std::vector<SimResult>& out) {
    std::vector<std::string> lines;
    const bool exited = RunChild(args, [&](const std::string& line) {
        lines.push_back(line);
        levelDone();
    });
    // RunChild has waited for the child to exit, so nothing more is being written to the trace.
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::error_code ec;
    // Removed as soon as it is read, so that traces do not pile up over many seeds; an error is
    // ignored because RunBalance clears the whole folder at the end.
    fs::remove(trace, ec);
    const std::vector<std::string> parts = SplitByLevel(text.str());
    // Lines and pieces are paired by position alone, so both counts must equal the number of
    // levels before anything is read. A missing trace gives no pieces and fails here.
    if (!exited || static_cast<int>(lines.size()) != levels || parts.size() != lines.size()) return false;
    out.assign(lines.size(), SimResult{});
    for (size_t l = 0; l < lines.size(); ++l)
        if (!ReadSim(lines[l], parts[l], out[l])) return false;
    return true;
}

} // namespace

std::vector<std::string> SplitByLevel(const std::string& trace) {
    // Starts with one empty piece to take the lines before the first start: setup, start, hit,
    // start becomes {setup, start, hit} and {start}.
    std::vector<std::string> parts(1);
    bool seenStart = false;
    std::istringstream lines(trace);
    for (std::string l; std::getline(lines, l);) {
        // The event is found by its exact text, with no space after the colon; a trace spaced
        // differently would show no starts and give no pieces.
        const bool start = l.find("\"ev\":\"level_start\"") != std::string::npos;
        // What comes before the first level's start is that level's setting-up.
        if (start && seenStart) parts.emplace_back();
        seenStart = seenStart || start;
        parts.back() += l;
        parts.back() += '\n';
    }
    if (!seenStart) parts.clear();
    return parts;
}

bool ReadSim(const std::string& simLine, const std::string& trace, SimResult& out) {
    auto line = nlohmann::json::parse(simLine, nullptr, false);
    // With exceptions turned off, bad JSON comes back as a discarded value. Only these two fields
    // are required; gold and upgrades fall back to 0.
    if (line.is_discarded() || !line.is_object() || !line.contains("outcome") ||
        !line.contains("sim_seconds"))
        return false;
    out = SimResult{};
    out.Win = line["outcome"] == "win";
    out.Seconds = line.value("sim_seconds", 0.0);
    out.Gold = line.value("gold", 0);
    out.Upgrades = line.value("upgrades", 0);
    std::istringstream lines(trace);
    for (std::string l; std::getline(lines, l);) {
        auto e = nlohmann::json::parse(l, nullptr, false);
        // A trace line that is not a JSON object is skipped and does not fail the sim.
        if (e.is_discarded() || !e.is_object()) continue;
        const std::string ev = e.value("ev", "");
        if (ev == "throw") {
            ++out.Throws;
        } else if (ev == "hit") {
            // A bomb's blast strikes enemies too, but it is no throw of the player's.
            const std::string target = e.value("target", "");
            // The cap is per hit, not per level: hits of 250 and 30 add 100 and 30, so a level's
            // sum can pass 100.
            if (target == "Player")
                out.DamageTaken += std::min(e.value("damage", 0), PLAYER_FULL_HEALTH);
            else if (e.value("part", "") != "Blast")
                ++out.Hits;
        } else if (ev == "enemy_death") {
            // The sim's own count is of head hits, killing or not; this column is of kills.
            if (e.value("headshot", false)) ++out.Headshots;
        }
    }
    return true;
}

LevelFigures Summarise(int level, const std::vector<SimResult>& sims) {
    LevelFigures f;
    f.Level = level;
    if (sims.empty()) return f;
    std::vector<double> wins;
    double throws = 0, hits = 0;
    for (const SimResult& s : sims) {
        // Only wins give a time, so the median and 90th percentile say nothing of how long lost
        // fights lasted.
        if (s.Win) wins.push_back(s.Seconds);
        f.DamageTaken += s.DamageTaken;
        throws += s.Throws;
        hits += s.Hits;
        f.Headshots += s.Headshots;
        f.Gold += s.Gold;
        f.Upgrades += s.Upgrades;
    }
    const auto n = static_cast<double>(sims.size());
    f.WinRate = static_cast<double>(wins.size()) / n;
    if (!wins.empty()) {
        f.MedianTimeToWin = Percentile(wins, 0.5);
        f.P90TimeToWin = Percentile(wins, 0.9);
    }
    // A ratio of the sums, not a mean of each sim's ratio: 1 hit of 1 throw and 1 of 9 give 2/10 =
    // 0.2. Without throws it is 0.
    f.HitShare = throws > 0 ? hits / throws : 0;
    f.Throws = throws / n;
    // Until here the damage, headshot, gold and upgrade fields hold totals; the divisions turn
    // them into means per sim.
    f.DamageTaken /= n;
    f.Headshots /= n;
    f.Gold /= n;
    f.Upgrades /= n;
    return f;
}

std::string BalanceCsv(const std::vector<LevelFigures>& rows) {
    std::string csv = "level,win_rate,median_time_to_win,p90_time_to_win,damage_taken,throws,hit_share,"
                      "headshots,gold,upgrades\n";
    for (const LevelFigures& r : rows) {
        // The columns must keep the order of the header above. A level no seed won leaves both
        // time cells empty, which sets it apart from a time of 0.
        csv += std::to_string(r.Level) + "," + Number(r.WinRate, 3) + "," +
               (r.MedianTimeToWin ? Number(*r.MedianTimeToWin, 1) : "") + "," +
               (r.P90TimeToWin ? Number(*r.P90TimeToWin, 1) : "") + "," + Number(r.DamageTaken, 1) + "," +
               Number(r.Throws, 1) + "," + Number(r.HitShare, 3) + "," + Number(r.Headshots, 2) + "," +
               Number(r.Gold, 1) + "," + Number(r.Upgrades, 2) + "\n";
    }
    return csv;
}

int RunBalance(const Options& o) {
    std::error_code ec;
    // The sims run this very program, even when the file is rebuilt while they run.
    const fs::path program = "/proc/" + std::to_string(::getpid()) + "/exe";
    if (!fs::exists(program, ec)) {
        std::fprintf(stderr, "valdrin: cannot find this program to start the sims (%s)\n",
                     program.string().c_str());
        return 1;
    }
    const fs::path out = o.OutPath;
    const fs::path runs = out / ".runs";
    // Makes the output folder too, since the scratch folder lies inside it.
    fs::create_directories(runs, ec);
    if (ec) {
        std::fprintf(stderr, "valdrin: cannot make the folder %s: %s\n", runs.string().c_str(),
                     ec.message().c_str());
        return 1;
    }

    // Every seed is its own process playing the levels in turn on its own save: the figures are
    // the same however many run at once.
    const int levels = o.LastLevel - o.FirstLevel + 1;
    const int total = levels * o.Seeds;
    // Sized before any thread starts and never resized: each worker writes only the slots of the
    // seeds it drew, so no lock is needed.
    std::vector<std::vector<SimResult>> results(static_cast<size_t>(o.Seeds));
    // Chars and not bools, because std::vector<bool> packs its items into shared words and two
    // workers storing neighbouring flags would race.
    std::vector<char> ok(static_cast<size_t>(o.Seeds), 0);
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex progress;
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1.
    const int jobs =
        o.Jobs > 0 ? o.Jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Called on the worker threads for each line a sim prints; the lock keeps their output apart,
    // and the carriage return redraws the same terminal line.
    auto levelDone = [&] {
        const int finished = ++done;
        std::lock_guard lock(progress);
        std::fprintf(stderr, "\rbalance: %d/%d sims (levels %d-%d, %d seeds, %d at once)", finished, total,
                     o.FirstLevel, o.LastLevel, o.Seeds, jobs);
        std::fflush(stderr);
    };
    auto worker = [&] {
        // The atomic increment hands every index to exactly one worker, and a worker stops once
        // its index reaches the seed count. Index 0 plays seed 1.
        for (int i = next++; i < o.Seeds; i = next++) {
            const int seed = 1 + i;
            // The seed in the name keeps sims that run at once from writing to the same trace.
            const fs::path trace = runs / ("sim_" + std::to_string(seed) + ".jsonl");
            const auto k = static_cast<size_t>(i);
            ok[k] = RunSeed(SimArguments(program, o, seed, trace), trace, levels, levelDone, results[k]);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < std::min(jobs, o.Seeds); ++t)
        threads.emplace_back(worker);
    for (auto& t : threads)
        t.join();
    std::fprintf(stderr, "\n");
    // Done before the check for failures, so a failed run clears its scratch folder too.
    fs::remove_all(runs, ec);

    const auto failed = std::count(ok.begin(), ok.end(), 0);
    if (failed > 0) {
        const auto first = static_cast<int>(std::find(ok.begin(), ok.end(), 0) - ok.begin());
        std::fprintf(stderr, "valdrin: %ld of %d sims failed to report every level, the first seed %d\n",
                     static_cast<long>(failed), o.Seeds, 1 + first);
        return 1;
    }
    std::vector<LevelFigures> rows;
    for (int l = 0; l < levels; ++l) {
        std::vector<SimResult> level;
        // Gathers one level across all seeds. Indexing is within bounds because a seed marked ok
        // holds exactly one result per level.
        for (const auto& seed : results)
            level.push_back(seed[static_cast<size_t>(l)]);
        rows.push_back(Summarise(o.FirstLevel + l, level));
    }
    std::ofstream csv(out / "balance.csv");
    csv << BalanceCsv(rows);
    // Closing flushes the buffer, so a late write error shows in the stream's state, as a failed
    // open does, before it is tested.
    csv.close();
    if (!csv) {
        std::fprintf(stderr, "valdrin: cannot write %s\n", (out / "balance.csv").string().c_str());
        return 1;
    }
    const std::string title = "Valdrin balance: levels " + std::to_string(o.FirstLevel) + "-" +
                              std::to_string(o.LastLevel) + ", " + std::to_string(o.Seeds) +
                              " seeds, spend " + o.Spend;
    if (!PlotBalance(rows, title, out / "balance.png")) {
        std::fprintf(stderr, "valdrin: cannot write %s\n", (out / "balance.png").string().c_str());
        return 1;
    }
    return 0;
}

} // namespace Valdrin::App
