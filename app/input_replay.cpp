#include "app/input_replay.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Valdrin::App {

std::optional<InputReplay> InputReplay::Load(const std::filesystem::path& file, std::string& error) {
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

std::optional<InputReplay> InputReplay::Parse(const std::string& text, const std::string& name, std::string& error) {
    InputReplay replay;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        auto fail = [&](const std::string& what) {
            error = name + " line " + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        // The JSON reader would stop at a NUL and take what came before it as the whole line.
        if (line.find('\0') != std::string::npos) return fail("holds a NUL byte");
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
        if (!j.contains("frame") || !j["frame"].is_number_unsigned()) return fail("\"frame\" must be a whole number");
        if (!j.contains("type") || !j["type"].is_string()) return fail("\"type\" must be \"down\", \"move\" or \"up\"");
        if (!j.contains("x") || !j["x"].is_number() || !j.contains("y") || !j["y"].is_number())
            return fail("\"x\" and \"y\" must be numbers");
        std::string type = j["type"];
        Engine::PointerEventType t;
        if (type == "down") t = Engine::PointerEventType::Down;
        else if (type == "move") t = Engine::PointerEventType::Move;
        else if (type == "up") t = Engine::PointerEventType::Up;
        else return fail("\"type\" must be \"down\", \"move\" or \"up\"");
        replay._entries.push_back({j["frame"].get<uint64_t>(), {t, {j["x"].get<float>(), j["y"].get<float>()}}});
    }
    std::stable_sort(replay._entries.begin(), replay._entries.end(),
                     [](const Entry& a, const Entry& b) { return a.Frame < b.Frame; });
    return replay;
}

void InputReplay::Feed(uint64_t frame, Engine::Pointer& pointer) {
    while (_next < _entries.size() && _entries[_next].Frame <= frame) pointer.Queue(_entries[_next++].Event);
}

} // namespace Valdrin::App
