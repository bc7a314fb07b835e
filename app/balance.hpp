#pragma once

#include "app/cli.hpp"

#include <optional>
#include <string>
#include <vector>

namespace Valdrin::App {

// What one fight of one seed showed: one line of a sim (one try of a level).
struct SimResult {
    long long Seed = 0;
    int Level = 0; // as the player numbers levels, 1 = the first
    int Try = 1;
    bool Win = false;
    double Seconds = 0; // simulated seconds to the fight's end
    int DamageTaken = 0;
    int Throws = 0;
    int Hits = 0;      // the player's weapons striking an enemy
    int Headshots = 0; // the player's kills by a head hit
    int Gold = 0;
    int Upgrades = 0; // equipment bought so far in the run: weapon levels, helmets, shields
    int ClaimedGold = 0;
    int PowerUps = 0;
    int Revives = 0;
};

// One row of balance.csv.
struct LevelFigures {
    int Level = 0;
    double WinRate = 0; // won fights per fight: with retries, per try
    // The same over this level and its two neighbours, so one noisy level reads as noise.
    double WinRateMean3 = 0;
    std::optional<double> MedianTimeToWin; // none when no fight was won
    std::optional<double> P90TimeToWin;
    double Tries = 0; // fights a seed played at this level (1 without retries)
    double MedianTries = 0;
    double DamageTaken = 0; // the rest: per fight
    double Throws = 0;
    double HitShare = 0; // hits per throw over all the level's fights
    double Headshots = 0;
    double Gold = 0;
    double Upgrades = 0;
    double ClaimedGold = 0;
    double PowerUps = 0;
    double Revives = 0;
};

// Reads one sim's JSON line; false when it is no sim's report of a fight.
bool ReadSim(const std::string& simLine, SimResult& out);
LevelFigures Summarise(int level, const std::vector<SimResult>& fights);
// The rows of the levels seen, first to last, each with its moving mean filled in. False (and
// why) when a seed is missing a level between the first and the last.
bool Tabulate(const std::vector<SimResult>& fights, std::vector<LevelFigures>& rows, std::string& why);
std::string BalanceCsv(const std::vector<LevelFigures>& rows);

// valdrin balance: runs the sims as child processes of this program and writes the files; with
// --plan prints their command lines instead; with --collect builds the files from their outputs.
int RunBalance(const Options& options);

} // namespace Valdrin::App
