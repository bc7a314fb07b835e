/*
 * Turns JSON lines into a list of events sorted by frame, with an optional header and frame
 * lengths, then deals the events out as frames pass. Load reads the whole file and leaves the
 * checking to Parse, which gives up at the first bad line. Feed moves a cursor forward through the
 * list, so each entry is delivered once and frames should be fed in rising order.
 */
#include "app/input_replay.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Valdrin::App {

namespace {

const char* TYPES = "\"type\" must be \"down\", \"move\", \"up\", \"pause\", \"resume\", \"back\" or \"cover\"";

} // namespace

std::optional<InputReplay> InputReplay::Load(const std::filesystem::path& file, std::string& error) {
    // Passing the error code keeps the check from throwing. A folder is refused by name because
    // some platforms let a stream open one.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = "input file " + file.string() + " is a folder";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read input file " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.filename().string(), error);
}

std::optional<InputReplay> InputReplay::Parse(const std::string& text, const std::string& name,
                                              std::string& error) {
    InputReplay replay;
    std::istringstream lines(text);
    std::string line;
    // Blank lines count too, so the number in an error matches what an editor shows.
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        auto fail = [&](const std::string& what) {
            error = name + " line " + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        // The JSON reader would stop at a NUL and take what came before it as the whole line.
        if (line.find('\0') != std::string::npos) return fail("holds a NUL byte");
        // The \r lets blank lines with Windows line endings pass.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions off, bad JSON comes back as a discarded value and is reported like other
        // faults.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
        // Tested before "frame", which a header does not need.
        if (j.contains("record")) {
            if (!replay._header.is_null() || !j["record"].is_number_unsigned() || j["record"] != 1)
                return fail("a recording has one header {\"record\":1,...}");
            replay._header = std::move(j);
            continue;
        }
        // Negative numbers and fractions are refused, even 1.0.
        if (!j.contains("frame") || !j["frame"].is_number_unsigned())
            return fail("\"frame\" must be a whole number");
        const uint64_t frame = j["frame"].get<uint64_t>();
        // A line with "dt" is a frame length and not an event. Its frame must equal the number of
        // lengths read so far: after frames 0 and 1, only frame 2 is accepted.
        if (j.contains("dt")) {
            // The physics steps a frame takes depend on every earlier frame: none may be missing.
            if (!j["dt"].is_number() || !(j["dt"].get<float>() >= 0) || frame != replay._frameLengths.size())
                return fail("frame lengths must be seconds, 0 or more, one line per frame in order");
            replay._frameLengths.push_back(j["dt"].get<float>());
            continue;
        }
        if (!j.contains("type") || !j["type"].is_string()) return fail(TYPES);
        const std::string type = j["type"];
        // These events have no position, so they are handled before x and y are required.
        if (type == "pause" || type == "resume" || type == "back" || type == "cover") {
            const AppEvent app = type == "pause"    ? AppEvent::Pause
                                 : type == "resume" ? AppEvent::Resume
                                 : type == "back"   ? AppEvent::Back
                                                    : AppEvent::Cover;
            replay._entries.push_back({frame, {}, app});
            continue;
        }
        if (!j.contains("x") || !j["x"].is_number() || !j.contains("y") || !j["y"].is_number())
            return fail("\"x\" and \"y\" must be numbers");
        Engine::PointerEventType t;
        if (type == "down")
            t = Engine::PointerEventType::Down;
        else if (type == "move")
            t = Engine::PointerEventType::Move;
        else if (type == "up")
            t = Engine::PointerEventType::Up;
        else
            return fail(TYPES);
        replay._entries.push_back({frame, {t, {j["x"].get<float>(), j["y"].get<float>()}}, std::nullopt});
    }
    // Stable, so events of one frame keep their order in the file: a "down" and an "up" both at
    // frame 12 must not swap.
    std::stable_sort(replay._entries.begin(), replay._entries.end(),
                     [](const Entry& a, const Entry& b) { return a.Frame < b.Frame; });
    return replay;
}

// Takes entries up to and including this frame: if the calls jump from frame 3 to 6, those of 4
// and 5 arrive at 6. An app event is passed over when there is no `onApp`.
void InputReplay::Feed(uint64_t frame, Engine::Pointer& pointer, const std::function<void(AppEvent)>& onApp) {
    for (; _next < _entries.size() && _entries[_next].Frame <= frame; ++_next) {
        const Entry& e = _entries[_next];
        if (!e.App)
            pointer.Queue(e.Event);
        else if (onApp)
            onApp(*e.App);
    }
}

} // namespace Valdrin::App
