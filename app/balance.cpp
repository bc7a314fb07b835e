#include "app/balance.hpp"

#include "app/balance_plot.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace Valdrin::App {

namespace fs = std::filesystem;

namespace {

// Nearest rank: the smallest value with at least `share` of the values at or below it.
double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(values.size())));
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

// For the shell: in single quotes, each single quote closed, escaped and reopened.
std::string Quote(const std::string& s) {
    std::string quoted = "'";
    for (char ch : s)
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// The sim's own command line for one level and seed: the skilled bot, with the noise flags given.
std::string SimCommand(const fs::path& program, const Options& o, int level, int seed,
                       const fs::path& trace) {
    std::string cmd = Quote(program.string()) + " sim --bot skilled --level " + std::to_string(level - 1) +
                      " --seed " + std::to_string(seed) + " --trace " + Quote(trace.string());
    auto flag = [&cmd](const char* name, const std::optional<float>& value) {
        if (value) cmd += std::string(" ") + name + " " + Number(*value, 4);
    };
    flag("--aim-noise", o.AimNoise);
    flag("--power-noise", o.PowerNoise);
    flag("--think", o.Think);
    if (!o.DataDir.empty()) cmd += " --data " + Quote(o.DataDir);
    return cmd + " 2>/dev/null";
}

bool RunOne(const std::string& cmd, const fs::path& trace, SimResult& out) {
    std::FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return false;
    std::string line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        line += buffer;
    const int status = ::pclose(pipe);
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::error_code ec;
    fs::remove(trace, ec);
    return status == 0 && ReadSim(line, text.str(), out);
}

} // namespace

bool ReadSim(const std::string& simLine, const std::string& trace, SimResult& out) {
    auto line = nlohmann::json::parse(simLine, nullptr, false);
    if (line.is_discarded() || !line.is_object() || !line.contains("outcome") ||
        !line.contains("sim_seconds"))
        return false;
    out = SimResult{};
    out.Win = line["outcome"] == "win";
    out.Seconds = line.value("sim_seconds", 0.0);
    out.Headshots = line.value("headshots", 0);
    out.Gold = line.value("gold", 0);
    std::istringstream lines(trace);
    for (std::string l; std::getline(lines, l);) {
        auto e = nlohmann::json::parse(l, nullptr, false);
        if (e.is_discarded() || !e.is_object()) continue;
        const std::string ev = e.value("ev", "");
        if (ev == "throw") {
            ++out.Throws;
        } else if (ev == "hit") {
            // A bomb's blast strikes enemies too, but it is no throw of the player's.
            const std::string target = e.value("target", "");
            if (target == "Player")
                out.DamageTaken += std::min(e.value("damage", 0), PLAYER_FULL_HEALTH);
            else if (e.value("part", "") != "Blast")
                ++out.Hits;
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
    f.HitShare = throws > 0 ? hits / throws : 0;
    f.Throws = throws / n;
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
    fs::create_directories(runs, ec);
    if (ec) {
        std::fprintf(stderr, "valdrin: cannot make the folder %s: %s\n", runs.string().c_str(),
                     ec.message().c_str());
        return 1;
    }

    // Every level and seed is its own process with its own seed: the figures are the same
    // however many run at once.
    const int levels = o.LastLevel - o.FirstLevel + 1;
    const int total = levels * o.Seeds;
    std::vector<SimResult> results(static_cast<size_t>(total));
    std::vector<char> ok(static_cast<size_t>(total), 0);
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex progress;
    const int jobs =
        o.Jobs > 0 ? o.Jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    auto worker = [&] {
        for (int i = next++; i < total; i = next++) {
            const int level = o.FirstLevel + i / o.Seeds;
            const int seed = 1 + i % o.Seeds;
            const fs::path trace =
                runs / ("sim_" + std::to_string(level) + "_" + std::to_string(seed) + ".jsonl");
            const auto k = static_cast<size_t>(i);
            ok[k] = RunOne(SimCommand(program, o, level, seed, trace), trace, results[k]);
            const int finished = ++done;
            std::lock_guard lock(progress);
            std::fprintf(stderr, "\rbalance: %d/%d sims (levels %d-%d, %d seeds, %d at once)", finished,
                         total, o.FirstLevel, o.LastLevel, o.Seeds, jobs);
            std::fflush(stderr);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < std::min(jobs, total); ++t)
        threads.emplace_back(worker);
    for (auto& t : threads)
        t.join();
    std::fprintf(stderr, "\n");
    fs::remove_all(runs, ec);

    const auto failed = std::count(ok.begin(), ok.end(), 0);
    if (failed > 0) {
        const auto first = static_cast<int>(std::find(ok.begin(), ok.end(), 0) - ok.begin());
        std::fprintf(stderr,
                     "valdrin: %ld of %d sims failed to report a level, the first at level %d seed %d\n",
                     static_cast<long>(failed), total, o.FirstLevel + first / o.Seeds, 1 + first % o.Seeds);
        return 1;
    }
    std::vector<LevelFigures> rows;
    for (int l = 0; l < levels; ++l) {
        auto first = results.begin() + l * o.Seeds;
        rows.push_back(Summarise(o.FirstLevel + l, std::vector<SimResult>(first, first + o.Seeds)));
    }
    std::ofstream csv(out / "balance.csv");
    csv << BalanceCsv(rows);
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
