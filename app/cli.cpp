/*
 * Turns the words of the command line into an Options value, or into an exit code and a message
 * when the run should end there. ParseCommandLine takes the mode from the first word, then goes
 * through the rest once, and each branch checks its own value, often with one of the small parsers
 * above it. Rules between options wait until after that loop, because options may come in any
 * order. Those last checks have an order of their own: --headless changes the mode first, and the
 * tests after it read the changed mode.
 */
#include "app/cli.hpp"

#include "engine/core/application.hpp"
#include "engine/core/compat.hpp"
#include "engine/services/wall_clock.hpp"
#include "game/foundation/game_limits.hpp"

namespace Valdrin::App {

namespace {

// The tries a lost level gets with a bare --retry.
constexpr int DEFAULT_TRIES = 10;

// Refusals from ParseIcon and ParseCommandLine leave through here, so they share exit code 2 and
// the hint at --help. The result is a new one: its Opts hold the defaults, not what had been read
// so far.
ParseResult Fail(std::string message) {
    ParseResult r;
    r.ExitCode = 2;
    r.Message = "valdrin: " + message + " (see --help)";
    return r;
}

// The variable passed in picks the kind of number: int for counts and ids, float for lengths and
// noise, uint64_t for the game's seed.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    return Engine::Compat::ParseNumber(text, out);
}

// Both ends count as inside. The test asks for "not inside" so that NaN, which fails every
// comparison, is refused too. A refused text leaves out untouched, so an option that was not given
// can still be told from one given as 0.
bool ParseRange(const std::string& text, float low, float high, std::optional<float>& out) {
    float value = 0;
    if (!ParseNumber(text, value) || !(value >= low && value <= high)) return false;
    out = value;
    return true;
}

// A level range as the player numbers levels: "A-B" or one level "A", from 1.
bool ParseLevels(const std::string& text, int& first, int& last) {
    // "3-7" gives 3 and 7, and "5" gives 5 for both ends. The outputs may already be changed when
    // the answer is false, so a caller must not use them then.
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!ParseNumber(text, first)) return false;
        last = first;
    } else if (!ParseNumber(text.substr(0, dash), first) || !ParseNumber(text.substr(dash + 1), last)) {
        return false;
    }
    // The limit of 10000 belongs to levels counted from 1; the sims get the same levels counted
    // from 0, up to 9999.
    return first >= 1 && last >= first && last <= 10000;
}

// Seeds as a range "A-B" or a count "N" (1 to N). Empty when right; else what is wrong.
std::string ParseSeeds(const std::string& text, int& first, int& last) {
    // A single number means something else here than in ParseLevels: "20" is a count, seeds 1 to
    // 20, while the one seed 20 has to be written "20-20".
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!ParseNumber(text, last) || last < 1 || last > 100000) return "--seeds needs a count from 1 to 100000 or a range A-B";
        first = 1;
        return "";
    }
    // A range may start at seed 0, though a count starts at 1. With the first seed not below 0 and
    // the last one capped, the subtraction further down cannot overflow an int.
    if (!ParseNumber(text.substr(0, dash), first) || !ParseNumber(text.substr(dash + 1), last) || first < 0 ||
        last > 1000000000)
        return "--seeds needs a count from 1 to 100000 or a range A-B of seeds from 0";
    // This must come before the size test, where a backwards range would give a negative
    // difference and pass.
    if (first > last) return "--seeds range " + text + " runs backwards: A must be at most B";
    // The difference is one less than the number of seeds: 0-99999 holds exactly 100000 and
    // passes, 0-100000 holds one more and is refused.
    if (last - first >= 100000) return "--seeds range holds more than 100000 seeds";
    return "";
}

// ParseCommandLine asks this before it looks at any branch, so an option newly meant for balance
// has to be added to this list as well as to a branch there.
bool BalanceTakes(const std::string& option) {
    for (const char* o : {"--help", "-h", "--version", "--levels", "--seeds", "--out", "--spend", "--jobs",
                          "--aim-noise", "--power-noise", "--think", "--data", "--retry", "--no-claims",
                          "--no-powerups", "--no-revive", "--plan", "--collect"})
        if (option == o) return true;
    return false;
}

// The text is split at the first x, so "1280x720" gives 1280 and 720. Both sides are held to the
// same limits, and w and h may already be changed when the answer is false.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    return w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

// One length or a comma list of lengths, each more than 0 and at most 1000 ms.
bool ParseFrameMs(const std::string& text, std::vector<float>& out) {
    // Starting from an empty list means that a second --frame-ms replaces the first instead of
    // adding to it.
    out.clear();
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        float ms = 0;
        // For "7,16.7,33" the pieces start at positions 0, 2 and 7. The last one has no comma
        // after it and runs to the end of the text. The negated range test refuses NaN along with
        // lengths outside the limits.
        if (!ParseNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), ms) ||
            !(ms > 0 && ms <= 1000))
            return false;
        out.push_back(ms);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// icon takes its size, its file and whether it is maskable; nothing of a game.
ParseResult ParseIcon(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.Opts;
    o.RunMode = Mode::Icon;
    // 0 marks the size as not given. The normal default width would hide a missing --size from the
    // check at the end.
    o.Width = 0;
    // Starts after the word "icon" itself, which the caller has already matched.
    for (size_t i = 1; i < args.size(); ++i) {
        // An option without its value fails the two branches that need one and ends in the last
        // branch, whose message shows the right form.
        const bool hasValue = i + 1 < args.size() && !args[i + 1].empty();
        if (args[i] == "--maskable") {
            o.Maskable = true;
        } else if (args[i] == "--size" && hasValue) {
            // Moving i on here takes the value out of the loop, so it is not read again as an
            // option.
            if (!ParseNumber(args[++i], o.Width) || o.Width < 16 || o.Width > 4096)
                return Fail("icon --size needs a side in pixels from 16 to 4096");
        } else if (args[i] == "--out" && hasValue) {
            o.OutPath = args[++i];
        } else {
            return Fail("icon takes --size N, --out FILE.png and --maskable, not " + args[i]);
        }
    }
    // Both options are required but may come in either order, so this can be tested only once the
    // loop is over.
    if (o.Width == 0 || o.OutPath.empty()) return Fail("icon needs --size N and --out FILE.png");
    return r;
}

} // namespace

// The limits and defaults in this text are typed by hand, such as the 10 tries that DEFAULT_TRIES
// sets and the ranges the parsers enforce. A change there needs the same change here.
std::string UsageText() {
    return "Valdrin " + std::string(Engine::Application::Version()) +
           " - a rag-doll spear combat game\n"
           "\n"
           "usage: valdrin [options]\n"
           "       valdrin shot --scene NAME --frames N --out FILE.png [--size WxH] [--open NAME[:ID]]\n"
           "                   [--level N] [--bot [skilled]] [options]\n"
           "       valdrin sim --level N [--levels K] [--bot [skilled]] [--seed S] [--trace FILE] [--save-dir DIR]\n"
           "                   [--aim-noise DEG] [--power-noise PCT] [--think S] [--weapon ID [--weapon-level L]]\n"
           "                   [--spend none|greedy [--retry [N]]] [--seeds A-B] [--no-claims] [--no-powerups]\n"
           "                   [--no-revive]\n"
           "       valdrin icon --size N --out FILE.png [--maskable]\n"
           "       valdrin balance --levels A-B --seeds N|A-B --out DIR [--spend none|greedy] [--jobs J]\n"
           "                   [--retry [N]] [--no-claims] [--no-powerups] [--no-revive]\n"
           "                   [--aim-noise DEG] [--power-noise PCT] [--think S]\n"
           "       valdrin balance --plan --levels A-B --seeds N|A-B [the same options]   (no --out)\n"
           "       valdrin balance --collect DIR [--out DIR2]\n"
           "\n"
           "options:\n"
           "  --headless         no window and no audio; fixed 1/60 s frames as fast as possible\n"
           "  --frames N         stop after N frames (required with --headless)\n"
           "  --frame-ms MS      headless and shot: frames of MS milliseconds, not 1/60 s; a comma\n"
           "                     list (e.g. 7,16.7,33) is used in turn and repeats\n"
           "  --scene NAME       start in this scene (MainMenu, Gameplay)\n"
           "  --size WxH         window or picture size in pixels (default 1280x720)\n"
           "  --seed S           seed of the game's random source (same seed, same fight)\n"
           "  --clock ISO-TIME   the wall clock starts at this time, e.g. 2026-12-24T10:00:00+01:00\n"
           "                     (without a window it moves with the frames)\n"
           "  --input FILE       pointer events as JSON lines {\"frame\",\"type\",\"x\",\"y\"}\n"
           "  --trace FILE       write the game's events as JSON lines\n"
           "  --record FILE      window: write the session (seed, save, every event and frame length)\n"
           "  --replay FILE      with --headless: play a recorded session again, frame for frame; it\n"
           "                     starts from the recorded save, kept in memory, and runs all its frames\n"
           "                     (with shot: its first --frames N, at the recorded size)\n"
           "  --save-dir DIR     keep the save here (the window's default: VALDRIN_SAVE_DIR or the user\n"
           "                     data folder)\n"
           "  --data DIR         load the data files (config.json, layouts.json, ...) from this folder\n"
           "  --log              diagnostic log to standard error\n"
           "  --weapon ID        equip weapon ID (0 to 11) for this run; the save is left alone\n"
           "  --weapon-level L   with --weapon: the weapon's upgrade level (0 to 5) for this run\n"
           "  --offline          the network counts as unreachable (videos cannot be watched)\n"
           "  --bot [skilled]    window: the game's own bot fights for the player (to watch it play)\n"
           "\n"
           "shot --open opens a panel or popup first (Inventory, Inventory:1 for helmets, PopUpUpgrade:3,\n"
           "PopUpWeaponInfo, PopUpHelmetInfo:2, PopUpShop:1 for the crafts tab, PopUpDailyRewards, ...),\n"
           "then runs the N frames; give it about 40 to settle.\n"
           "shot --level and --bot play the fight as sim does (the same seed, the same frame), for a\n"
           "picture of a level in play.\n"
           "sim plays levels headless at full speed and prints one JSON line per level; --level is\n"
           "the stored level (0 to 9999), --bot lets the player aim and throw by itself. Without\n"
           "--spend a lost level is played again; with it each level is played once, won or lost,\n"
           "and between levels the player goes home, claims what waits (achievements, the daily\n"
           "reward), buys what it can (greedy: upgrades of its weapon, then the next helmet and\n"
           "shield) or nothing (none), and presses Play; --retry plays a lost level again, up to N\n"
           "tries (10), one line per try. In a fight it heals and raises the bubble with the uses\n"
           "it owns when hurt, and takes the revive offer (gold, else a video). --no-claims,\n"
           "--no-powerups and --no-revive switch those off. --seeds A-B plays each seed's run in\n"
           "turn, each on a fresh save.\n"
           "--headless, shot and sim keep their save in memory and leave yours alone unless\n"
           "--save-dir names one (VALDRIN_SAVE_DIR is the window's). --bot skilled plays like a person who can\n"
           "lose: it aims with the dotted line's own maths, then errs by --aim-noise degrees and\n"
           "--power-noise percent (spreads) after --think seconds on average (a casual player:\n"
           "10, 12 and 1.5).\n"
           "\n"
           "balance plays every level from A to B (1 = the first level) with seeds 1 to N or A to\n"
           "B: one sim process per seed, levels A to B on one save with --spend (default none),\n"
           "the skilled bot and the noise flags and habits given, --jobs at once (default: one per\n"
           "core; the figures do not depend on it). It writes DIR/balance.csv (one row per level)\n"
           "and DIR/balance.png (win rate and time to win against level). --plan prints those sims'\n"
           "command lines instead, one a line, for GNU parallel, ssh or a cluster; --collect DIR\n"
           "builds the same two files from their outputs (every *.jsonl file in DIR).\n"
           "  --help, --version\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.Opts;
    // Without a mode word the walk starts at the first argument; with one it starts just after it.
    // A mode word further along is not recognised as a mode.
    size_t i = 0;
    if (!args.empty() && args[0] == "shot") {
        o.RunMode = Mode::Shot;
        i = 1;
    } else if (!args.empty() && args[0] == "sim") {
        o.RunMode = Mode::Sim;
        i = 1;
    } else if (!args.empty() && args[0] == "balance") {
        o.RunMode = Mode::Balance;
        i = 1;
    } else if (!args.empty() && args[0] == "icon") {
        return ParseIcon(args);
    }
    // Kept aside until the loop is over, because branches such as --bot test the mode while
    // reading. Changing the mode at once would make the outcome depend on the order of the
    // options.
    bool headless = false;
    // The modes where the game plays a fight of a chosen level, by a bot when asked.
    const bool plays = o.RunMode == Mode::Sim || o.RunMode == Mode::Shot;
    for (; i < args.size(); ++i) {
        // The reference stays on the option's own name even after value() has moved i to the next
        // word.
        const std::string& a = args[i];
        // An empty value is refused too: `--save-dir ""` must never fall back to the real save.
        auto value = [&](std::string& out) -> bool {
            // A word that starts with two dashes is not taken as a value, so "--out --plan" is an
            // error and not a file called --plan. A single dash is let through, and a text like
            // "-5" is left to the branch's own check.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) return false;
            // Moves i onto the value, so that the loop's own step then goes past it.
            out = args[++i];
            return true;
        };
        std::string v;
        // Comes before all the branches, so an option that other modes accept is refused for
        // balance with the list of what it does take.
        if (o.RunMode == Mode::Balance && !BalanceTakes(a))
            return Fail("balance takes --levels, --seeds, --out, --spend, --jobs, --aim-noise, "
                        "--power-noise, --think, --retry, --no-claims, --no-powerups, --no-revive, "
                        "--plan, --collect and --data, not " +
                        a);
        // Help and version end the parsing as soon as they are reached: a mistake before them is
        // still reported, one after them is not looked at.
        if (a == "--help" || a == "-h") {
            r.ExitCode = 0;
            r.Message = UsageText();
            return r;
        } else if (a == "--version") {
            r.ExitCode = 0;
            r.Message = std::string("valdrin ") + Engine::Application::Version();
            return r;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--offline") {
            o.Offline = true;
        } else if (a == "--log") {
            o.Log = true;
        } else if (o.RunMode == Mode::Sim && (a == "--scene" || a == "--frames" || a == "--input")) {
            // Said here rather than ignored: sim always plays the fight, level by level, by itself.
            return Fail("sim does not take " + a);
        } else if (a == "--frames") {
            // 0 is a valid count, so "not given" has to be a negative number; the checks after the
            // loop rely on that.
            if (!value(v) || !ParseNumber(v, o.Frames) || o.Frames < 0)
                return Fail("--frames needs a whole number of frames, 0 or more");
        } else if (a == "--frame-ms") {
            if (!value(v) || !ParseFrameMs(v, o.FrameMs))
                return Fail("--frame-ms needs milliseconds per frame, more than 0 and at most 1000, or a comma list of them");
        } else if (a == "--seed") {
            // Read into a local and stored once the whole value is known to be right.
            uint64_t seed = 0;
            if (!value(v) || !ParseNumber(v, seed)) return Fail("--seed needs a whole number");
            o.Seed = seed;
        } else if (a == "--clock") {
            // The time is parsed here just to check it; what the options keep is the text.
            if (!value(o.Clock) || !Engine::WallTime::ParseIso(o.Clock))
                return Fail("--clock needs an ISO 8601 time, e.g. 2026-12-24T10:00:00+01:00");
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, o.Width, o.Height))
                return Fail("--size needs WIDTHxHEIGHT in pixels, each from 64 to 8192, e.g. 1280x720");
        } else if (a == "--scene") {
            if (!value(o.Scene)) return Fail("--scene needs a scene name");
        } else if (a == "--input") {
            if (!value(o.InputPath)) return Fail("--input needs a file");
        } else if (a == "--record") {
            if (!value(o.RecordPath)) return Fail("--record needs a file");
        } else if (a == "--replay") {
            if (!value(o.ReplayPath)) return Fail("--replay needs a recorded file");
        } else if (a == "--trace") {
            if (!value(o.TracePath)) return Fail("--trace needs a file");
        } else if (a == "--save-dir") {
            if (!value(o.SaveDir)) return Fail("--save-dir needs a folder");
        } else if (a == "--data") {
            if (!value(o.DataDir)) return Fail("--data needs a folder");
        } else if (a == "--weapon") {
            // As with --frames, a negative number stands for "not given", since 0 is the id of a
            // real weapon.
            if (!value(v) || !ParseNumber(v, o.Weapon) || o.Weapon < 0 || o.Weapon > 11)
                return Fail("--weapon needs a weapon id from 0 to 11");
        } else if (a == "--weapon-level") {
            if (!value(v) || !ParseNumber(v, o.WeaponLevel) || o.WeaponLevel < 0 || o.WeaponLevel > 5)
                return Fail("--weapon-level needs a level from 0 to 5");
        } else if (a == "--open" && o.RunMode == Mode::Shot) {
            if (!value(o.Open)) return Fail("--open needs a panel or popup name");
        } else if (a == "--levels" && o.RunMode == Mode::Balance) {
            // For balance this is a range counted from 1; the sim's option of the same name,
            // further down, is a count of levels.
            if (!value(v) || !ParseLevels(v, o.FirstLevel, o.LastLevel))
                return Fail("--levels needs A-B, levels from 1 with A at most B, e.g. 1-50");
        } else if (a == "--seeds" && (o.RunMode == Mode::Balance || o.RunMode == Mode::Sim)) {
            if (!value(v)) return Fail("--seeds needs a count from 1 to 100000 or a range A-B");
            // The parser returns the reason for a refusal and an empty text for success, so its
            // wording goes straight into the message.
            if (std::string wrong = ParseSeeds(v, o.FirstSeed, o.LastSeed); !wrong.empty()) return Fail(wrong);
        } else if (a == "--retry" && (o.RunMode == Mode::Balance || o.RunMode == Mode::Sim)) {
            // The default goes in first, and a following word that does not start with two dashes
            // replaces it. "--retry 3" gives 3 tries, "--retry --plan" gives 10, and "--retry
            // many" is refused.
            o.Retry = DEFAULT_TRIES;
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0 &&
                (!ParseNumber(args[++i], o.Retry) || o.Retry < 1 || o.Retry > 1000))
                return Fail("--retry takes the tries a level gets, from 1 to 1000");
        } else if (a == "--no-claims" && (o.RunMode == Mode::Balance || o.RunMode == Mode::Sim)) {
            o.PlayerHabits.Claims = false;
        } else if (a == "--no-powerups" && (o.RunMode == Mode::Balance || o.RunMode == Mode::Sim)) {
            o.PlayerHabits.PowerUps = false;
        } else if (a == "--no-revive" && (o.RunMode == Mode::Balance || o.RunMode == Mode::Sim)) {
            o.PlayerHabits.Revives = false;
        } else if (a == "--plan" && o.RunMode == Mode::Balance) {
            o.Plan = true;
        } else if (a == "--collect" && o.RunMode == Mode::Balance) {
            if (!value(o.CollectDir)) return Fail("--collect needs the folder of the sims' outputs");
        } else if (a == "--spend" && (o.RunMode == Mode::Balance || o.RunMode == Mode::Sim)) {
            // An empty text is left to mean "not given", which is a case of its own for sim; the
            // checks after the loop depend on it.
            if (!value(o.Spend) || (o.Spend != "none" && o.Spend != "greedy"))
                return Fail("--spend needs none or greedy");
        } else if (a == "--jobs" && o.RunMode == Mode::Balance) {
            if (!value(v) || !ParseNumber(v, o.Jobs) || o.Jobs < 1 || o.Jobs > 1024)
                return Fail("--jobs needs a count from 1 to 1024");
        } else if (a == "--out" && (o.RunMode == Mode::Shot || o.RunMode == Mode::Balance)) {
            if (!value(o.OutPath)) return Fail("--out needs a file");
        } else if (a == "--level" && plays) {
            // This level counts from 0, as the save stores it, unlike the levels of balance, which
            // count from 1.
            int level = -1;
            if (!value(v) || !ParseNumber(v, level) || level < 0 || level > Utilities::GameConst::MAX_LEVEL)
                return Fail("--level needs a level number from 0 to " +
                            std::to_string(Utilities::GameConst::MAX_LEVEL));
            o.Level = level;
        } else if (a == "--levels" && o.RunMode == Mode::Sim) {
            if (!value(v) || !ParseNumber(v, o.Levels) || o.Levels < 1) return Fail("--levels needs a count, 1 or more");
        } else if (a == "--bot" && (plays || o.RunMode == Mode::Window)) {
            o.Bot = true;
            // The kind is optional, so the next word is looked at first. Anything there other than
            // "skilled" is an error and is not skipped, which would hide a typing mistake.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                if (args[++i] != "skilled") return Fail("--bot takes no kind or skilled, not " + args[i]);
                o.SkilledBot = true;
            }
        } else if (a == "--aim-noise" && (plays || o.RunMode == Mode::Balance)) {
            // Allowed for balance without --bot, because the sims it starts are given the skilled
            // bot in any case.
            if (!value(v) || !ParseRange(v, 0, 90, o.AimNoise)) return Fail("--aim-noise needs degrees from 0 to 90");
        } else if (a == "--power-noise" && (plays || o.RunMode == Mode::Balance)) {
            if (!value(v) || !ParseRange(v, 0, 100, o.PowerNoise))
                return Fail("--power-noise needs a percentage from 0 to 100");
        } else if (a == "--think" && (plays || o.RunMode == Mode::Balance)) {
            if (!value(v) || !ParseRange(v, 0, 60, o.Think)) return Fail("--think needs seconds from 0 to 60");
        } else {
            // An option that belongs to another mode ends here too, such as --open without shot or
            // --jobs with sim, because its branch also tests the mode.
            return Fail("unknown option " + a);
        }
    }
    // These three count as given even when they are 0, so "--aim-noise 0" without the skilled bot
    // is refused as well.
    if ((o.AimNoise || o.PowerNoise || o.Think) && !o.SkilledBot && o.RunMode != Mode::Balance)
        return Fail("--aim-noise, --power-noise and --think need --bot skilled");
    if (o.WeaponLevel >= 0 && o.Weapon < 0) return Fail("--weapon-level needs --weapon ID");
    if (o.RunMode == Mode::Balance && !o.CollectDir.empty()) {
        // The levels and seeds are taken from the collected lines, so naming them here would be a
        // second and perhaps different answer.
        if (o.Plan || o.FirstLevel > 0 || o.LastSeed > 0)
            return Fail("balance --collect DIR takes only --out (default: DIR itself)");
        // Without --out the table and the plot go next to the outputs they were made from.
        if (o.OutPath.empty()) o.OutPath = o.CollectDir;
    } else if (o.RunMode == Mode::Balance && (o.FirstLevel < 1 || o.LastSeed < 1 || (o.OutPath.empty() && !o.Plan))) {
        return Fail("balance needs --levels A-B, --seeds N (or A-B) and --out DIR (--plan: no --out)");
    }
    // Has to wait until the loop is over, when it is certain that no --spend was given. sim keeps
    // the empty text, which means that a lost level is simply played again, without going home
    // between levels.
    if (o.RunMode == Mode::Balance && o.Spend.empty()) o.Spend = "none";
    if (o.RunMode == Mode::Sim && o.Retry > 0 && o.Spend.empty())
        return Fail("--retry needs --spend: between tries the player goes home");
    // Many seeds in one run cannot share a single seed, trace file or save folder, so each of
    // these rules out --seeds.
    if (o.RunMode == Mode::Sim && o.LastSeed > 0 && (o.Seed || !o.TracePath.empty() || !o.SaveDir.empty()))
        return Fail("sim --seeds plays each seed on a fresh save of its own: no --seed, --trace or --save-dir");
    if (o.RunMode == Mode::Shot) {
        if (o.OutPath.empty()) return Fail("shot needs --out FILE.png");
        // A picture needs at least some frame to show, so shot without --frames runs one.
        if (o.Frames < 0) o.Frames = 1;
    } else if (headless) {
        // Now that every option is read the mode can change. shot took the branch above, so with
        // it --headless changes nothing.
        o.RunMode = Mode::Headless;
        // A replay may leave the count out, because it then runs all the frames of its recording.
        if (o.Frames < 0 && o.ReplayPath.empty()) return Fail("--headless needs --frames N");
    }
    // Can be tested only after the mode change above: while reading, --bot was accepted for a run
    // that still looked like a window.
    if (o.Bot && o.RunMode == Mode::Headless) return Fail("--bot plays in sim, shot or a window");
    // A recording holds what a hand did; the bot's choices are not in it.
    if (!o.RecordPath.empty() && (o.RunMode != Mode::Window || !o.InputPath.empty() || o.Bot))
        return Fail(
            "--record records a window session played by hand: no --headless, shot, sim, --input or --bot");
    // The recording supplies the input, the frame lengths and the seed; a second source for one of
    // them would make the replay differ from the session.
    if (!o.ReplayPath.empty() &&
        ((o.RunMode != Mode::Headless && o.RunMode != Mode::Shot) || !o.InputPath.empty() || !o.FrameMs.empty() ||
         o.Seed))
        return Fail("--replay needs --headless or shot and takes its input, frame lengths and seed from the "
                    "recording");
    // A window runs at the display's pace and sim at a fixed 1/60 s.
    if (!o.FrameMs.empty() && o.RunMode != Mode::Headless && o.RunMode != Mode::Shot)
        return Fail("--frame-ms needs --headless or shot");
    // A run that gets this far has its exit code and message untouched, and its options agree with
    // each other by the rules above.
    return r;
}

} // namespace Valdrin::App
