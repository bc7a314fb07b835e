#pragma once

#include "app/cli.hpp"

#include <optional>
#include <string>
#include <vector>

namespace Valdrin::App {

// What one sim of one level and seed showed.
struct SimResult {
    bool Win = false;
    double Seconds = 0; // simulated seconds to the level's end
    int DamageTaken = 0;
    int Throws = 0;
    int Hits = 0; // the player's weapons striking an enemy
    int Headshots = 0; // the player's kills by a head hit
    int Gold = 0;
    int Upgrades = 0; // equipment bought so far in the run: weapon levels, helmets, shields
};

// One row of balance.csv.
struct LevelFigures {
    int Level = 0; // as the player numbers levels, 1 = the first
    double WinRate = 0;
    std::optional<double> MedianTimeToWin; // none when no seed won
    std::optional<double> P90TimeToWin;
    double DamageTaken = 0; // per sim
    double Throws = 0;      // per sim
    double HitShare = 0;    // hits per throw over all the level's sims
    double Headshots = 0;   // per sim
    double Gold = 0;        // per sim
    double Upgrades = 0;    // per sim
};

// A run's trace cut at each level's start, one piece per level played (none when no level
// started); what comes before the first start goes with the first level.
std::vector<std::string> SplitByLevel(const std::string& trace);
// Reads one sim's JSON line and its trace; false when the sim did not report a level.
bool ReadSim(const std::string& simLine, const std::string& trace, SimResult& out);
LevelFigures Summarise(int level, const std::vector<SimResult>& sims);
std::string BalanceCsv(const std::vector<LevelFigures>& rows);

// valdrin balance: runs the sims as child processes of this program, writes the files.
int RunBalance(const Options& options);

} // namespace Valdrin::App
