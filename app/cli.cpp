#include "app/cli.hpp"

#include "engine/core/application.hpp"
#include "engine/core/compat.hpp"

namespace Valdrin::App {

namespace {

ParseResult Fail(std::string message) {
    ParseResult r;
    r.ExitCode = 2;
    r.Message = "valdrin: " + message + " (see --help)";
    return r;
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    return Engine::Compat::ParseNumber(text, out);
}

bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    return w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

// One length or a comma list of lengths, each more than 0 and at most 1000 ms.
bool ParseFrameMs(const std::string& text, std::vector<float>& out) {
    out.clear();
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        float ms = 0;
        if (!ParseNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), ms) ||
            !(ms > 0 && ms <= 1000))
            return false;
        out.push_back(ms);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

} // namespace

std::string UsageText() {
    return "Valdrin " + std::string(Engine::Application::Version()) +
           " - a rag-doll spear combat game\n"
           "\n"
           "usage: valdrin [options]\n"
           "       valdrin shot --scene NAME --frames N --out FILE.png [--size WxH] [options]\n"
           "       valdrin sim --level N [--levels K] [--bot] [--seed S] [--trace FILE] [--save-dir DIR]\n"
           "                   [--weapon ID [--weapon-level L]]\n"
           "\n"
           "options:\n"
           "  --headless         no window and no audio; fixed 1/60 s frames as fast as possible\n"
           "  --frames N         stop after N frames (required with --headless)\n"
           "  --frame-ms MS      headless and shot: frames of MS milliseconds, not 1/60 s; a comma\n"
           "                     list (e.g. 7,16.7,33) is used in turn and repeats\n"
           "  --scene NAME       start in this scene (MainMenu, Gameplay)\n"
           "  --size WxH         window or picture size in pixels (default 1280x720)\n"
           "  --seed S           seed of the game's random source (same seed, same fight)\n"
           "  --input FILE       pointer events as JSON lines {\"frame\",\"type\",\"x\",\"y\"}\n"
           "  --trace FILE       write the game's events as JSON lines\n"
           "  --save-dir DIR     keep the save here (default: VALDRIN_SAVE_DIR or the user data folder)\n"
           "  --data DIR         load config.json and layouts.json from this folder\n"
           "  --log              diagnostic log to standard error\n"
           "  --weapon ID        equip weapon ID (0 to 11) for this run; the save is left alone\n"
           "  --weapon-level L   with --weapon: the weapon's upgrade level (0 to 5) for this run\n"
           "\n"
           "sim plays levels headless at full speed and prints one JSON line per level; --level is\n"
           "the stored level (from 0), --bot lets the player aim and throw by itself. Without\n"
           "--save-dir it keeps its save in memory and leaves yours alone.\n"
           "  --help, --version\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.Opts;
    size_t i = 0;
    if (!args.empty() && args[0] == "shot") {
        o.RunMode = Mode::Shot;
        i = 1;
    } else if (!args.empty() && args[0] == "sim") {
        o.RunMode = Mode::Sim;
        i = 1;
    }
    bool headless = false;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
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
        } else if (a == "--log") {
            o.Log = true;
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, o.Frames) || o.Frames < 0)
                return Fail("--frames needs a whole number of frames, 0 or more");
        } else if (a == "--frame-ms") {
            if (!value(v) || !ParseFrameMs(v, o.FrameMs))
                return Fail("--frame-ms needs milliseconds per frame, more than 0 and at most 1000, or a comma list of them");
        } else if (a == "--seed") {
            uint64_t seed = 0;
            if (!value(v) || !ParseNumber(v, seed)) return Fail("--seed needs a whole number");
            o.Seed = seed;
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, o.Width, o.Height))
                return Fail("--size needs WIDTHxHEIGHT in pixels, each from 64 to 8192, e.g. 1280x720");
        } else if (a == "--scene") {
            if (!value(o.Scene)) return Fail("--scene needs a scene name");
        } else if (a == "--input") {
            if (!value(o.InputPath)) return Fail("--input needs a file");
        } else if (a == "--trace") {
            if (!value(o.TracePath)) return Fail("--trace needs a file");
        } else if (a == "--save-dir") {
            if (!value(o.SaveDir)) return Fail("--save-dir needs a folder");
        } else if (a == "--data") {
            if (!value(o.DataDir)) return Fail("--data needs a folder");
        } else if (a == "--weapon") {
            if (!value(v) || !ParseNumber(v, o.Weapon) || o.Weapon < 0 || o.Weapon > 11)
                return Fail("--weapon needs a weapon id from 0 to 11");
        } else if (a == "--weapon-level") {
            if (!value(v) || !ParseNumber(v, o.WeaponLevel) || o.WeaponLevel < 0 || o.WeaponLevel > 5)
                return Fail("--weapon-level needs a level from 0 to 5");
        } else if (a == "--out" && o.RunMode == Mode::Shot) {
            if (!value(o.OutPath)) return Fail("--out needs a file");
        } else if (a == "--level" && o.RunMode == Mode::Sim) {
            if (!value(v) || !ParseNumber(v, o.Level) || o.Level < 0) return Fail("--level needs a level number, 0 or more");
        } else if (a == "--levels" && o.RunMode == Mode::Sim) {
            if (!value(v) || !ParseNumber(v, o.Levels) || o.Levels < 1) return Fail("--levels needs a count, 1 or more");
        } else if (a == "--bot" && o.RunMode == Mode::Sim) {
            o.Bot = true;
        } else {
            return Fail("unknown option " + a);
        }
    }
    if (o.WeaponLevel >= 0 && o.Weapon < 0) return Fail("--weapon-level needs --weapon ID");
    if (o.RunMode == Mode::Shot) {
        if (o.OutPath.empty()) return Fail("shot needs --out FILE.png");
        if (o.Frames < 0) o.Frames = 1;
    } else if (headless) {
        o.RunMode = Mode::Headless;
        if (o.Frames < 0) return Fail("--headless needs --frames N");
    }
    // A window runs at the display's pace and sim at a fixed 1/60 s.
    if (!o.FrameMs.empty() && o.RunMode != Mode::Headless && o.RunMode != Mode::Shot)
        return Fail("--frame-ms needs --headless or shot");
    return r;
}

} // namespace Valdrin::App
