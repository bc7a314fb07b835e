#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Valdrin::App {

enum class Mode { Window, Headless, Shot, Sim, Balance, Icon };

// What a person does in a run besides aiming and throwing (sim and balance); each can be
// switched off to see what it is worth.
struct Habits {
    bool Claims = true;   // at home: every achievement waiting, and today's daily reward
    bool PowerUps = true; // in the fight: the bar's heals and bubbles owned, when hurt
    bool Revives = true;  // after a death: the offer, for gold when there is enough, else a video
};

struct Options {
    Mode RunMode = Mode::Window;
    std::string Scene;       // empty: the first scene
    long long Frames = -1;   // -1: until the game quits
    std::optional<uint64_t> Seed;
    // The wall clock's time at start (ISO 8601); empty: the machine's own.
    std::string Clock;
    std::string SaveDir;     // empty: VALDRIN_SAVE_DIR or the platform's data folder
    std::string DataDir;     // empty: the shipped data folder
    std::string TracePath;
    std::string InputPath;
    std::string OutPath;
    std::string Open;        // shot: a panel or popup to open first
    // Window: write the session as a replay here. Headless: play this recorded session.
    std::string RecordPath;
    std::string ReplayPath;
    // Headless frame lengths in milliseconds, used in turn and repeated; empty: 1/60 s each.
    std::vector<float> FrameMs;
    int Width = 1280;
    int Height = 720;
    bool Log = false;
    // sim and shot: the stored level to start from (sim: 0 when not given; shot: the save's own),
    // and whether the player plays by itself. sim: how many levels to play.
    std::optional<int> Level;
    int Levels = 1;
    bool Bot = false;
    // --bot skilled: a player that aims like a person and can lose. Its errors when given
    // (degrees, percent, seconds); otherwise a casual player's.
    bool SkilledBot = false;
    std::optional<float> AimNoise;
    std::optional<float> PowerNoise;
    std::optional<float> Think;
    // balance: the levels as the player numbers them (1 = the first), the seeds per level, how the
    // bot spends between levels, and how many sims run at once (0: one per core). The folder
    // for the files is OutPath.
    int FirstLevel = 0;
    int LastLevel = 0;
    // balance: the seeds, a range (--seeds A-B) or a count N for 1 to N.
    int FirstSeed = 0;
    int LastSeed = 0;
    // balance: print the sims' command lines instead of running them; or build the files from
    // the outputs of such sims in this folder.
    bool Plan = false;
    std::string CollectDir;
    // balance and sim: "none" or "greedy". In sim, given at all: each level of the run is played
    // once and the player goes home between levels (see RunSim); empty in sim: it is not.
    std::string Spend;
    int Jobs = 0;
    // sim and balance with --spend: the tries a lost level gets before the player moves on (0: no
    // retries, a lost level is left behind).
    int Retry = 0;
    Habits PlayerHabits;
    // The weapon equipped for this run only (-1: the saved choice) and its level (-1: as stored).
    int Weapon = -1;
    int WeaponLevel = -1;
    // The network counts as unreachable (to try the offline paths).
    bool Offline = false;
    // icon: the launcher may cut it to a circle (the picture keeps inside it).
    bool Maskable = false;
};

struct ParseResult {
    Options Opts;
    // Set when the program should stop right away: the text to print and the exit code.
    std::optional<int> ExitCode;
    std::string Message;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

} // namespace Valdrin::App
