#include "engine/core/strict_json.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace Engine {

namespace {

// nlohmann reports the offset of the byte it stopped at; people look for line and column.
std::string Position(std::string_view text, size_t byte) {
    // The reported byte counts from 1, so it is lowered to an offset; 0 stays 0, and a position
    // past the end is held at the end.
    const size_t offset = std::min(byte > 0 ? byte - 1 : 0, text.size());
    const auto head = text.substr(0, offset);
    const auto line = 1 + std::count(head.begin(), head.end(), '\n');
    const size_t lineStart = head.rfind('\n') == std::string_view::npos ? 0 : head.rfind('\n') + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// A key as it goes into a one-line complaint: control characters (a key may hold an escaped
// line break) are written as their JSON escapes.
std::string Printable(std::string_view key) {
    std::string out;
    for (const char ch : key) {
        // Compared as unsigned, so the bytes of UTF-8 text above 0x7f are not taken for control
        // characters where char is signed.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += ch;
        }
    }
    return out;
}

class StrictReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit StrictReader(std::string_view text) : _text(text) {}

    const std::string& Complaint() const { return _complaint; }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        // Counted before the new level is pushed, so the item goes to the array around it and not
        // to itself.
        Value();
        _open.push_back({false, 0, {}, {}});
        return true;
    }
    bool key(string_t& key) override {
        Level& level = _open.back();
        if (!level.Keys.insert(key).second) {
            _complaint = "key \"" + Printable(key) + "\" appears twice in " + Where();
            return false;
        }
        level.Key = key;
        return true;
    }
    bool end_object() override {
        _open.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        Value();
        _open.push_back({true, 0, {}, {}});
        return true;
    }
    bool end_array() override {
        _open.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // 406 is nlohmann's number overflow, as in 1e400.
        _complaint =
            (e.id == 406 ? "not valid JSON (number too large at " : "not valid JSON (syntax error at ") +
            Position(_text, position) + ")";
        return false;
    }

private:
    // One open object or array. Arrays use Index, the number of items begun so far; objects use
    // Key, the latest key read, and Keys, all those seen.
    struct Level {
        bool IsArray;
        size_t Index;
        std::string Key;
        std::set<std::string, std::less<>> Keys;
    };

    // Counts array items so a duplicate key can be placed by table and row.
    bool Value() {
        if (!_open.empty() && _open.back().IsArray) ++_open.back().Index;
        return true;
    }

    // Where the object being read sits, as a path: PowerUps[1], HomeScreen.PlayButton.
    std::string Where() const {
        if (_open.size() == 1) return "the top level";
        std::string path;
        // The last level is the object holding the repeated key, so it adds nothing to the path.
        // In the second item of PowerUps the outer object gives "PowerUps" and the array, with
        // Index 2, gives "[1]".
        for (size_t i = 0; i + 1 < _open.size(); ++i) {
            if (_open[i].IsArray)
                path += "[" + std::to_string(_open[i].Index - 1) + "]";
            else
                path += (path.empty() ? "" : ".") + Printable(_open[i].Key);
        }
        return path;
    }

    std::string_view _text;
    std::vector<Level> _open;
    std::string _complaint;
};

} // namespace

std::string StrictJsonComplaint(std::string_view text) {
    StrictReader reader(text);
    nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
    return reader.Complaint();
}

std::string ReadDataFile(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status)) return file.string() + ": is a folder, not a file";
    // A pipe or a device would never end (or never begin): only a plain file is read.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return file.string() + ": is not a regular file";
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > MAX_DATA_FILE_BYTES)
        return file.string() + ": is larger than " + std::to_string(MAX_DATA_FILE_BYTES >> 20) + " MB";
    std::ifstream in(file, std::ios::binary);
    if (!in) return file.string() + ": cannot be read";
    // Read up to the bound only, whatever the size said: the file may grow while it is read.
    text.assign(MAX_DATA_FILE_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return file.string() + ": cannot be read";
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > MAX_DATA_FILE_BYTES)
        return file.string() + ": is larger than " + std::to_string(MAX_DATA_FILE_BYTES >> 20) + " MB";
    return {};
}

} // namespace Engine
