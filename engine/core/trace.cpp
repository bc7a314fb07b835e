/*
 * Turns named events into one JSON object per line in a file, and hands the same events to an
 * in-process reader. File, reader and current frame number are shared by the whole process, so
 * SetFrame must run before the Emit calls it should stamp. Either sink works without the other.
 */
#include "engine/core/trace.hpp"

#include <cstdio>

namespace Engine {

namespace {
std::FILE* s_file = nullptr;
uint64_t s_frame = 0;
Trace::Reader s_reader;

// Linear search; the first match wins and an absent key gives null, which Text and Flag turn into
// empty and false.
const TraceValue* Find(Trace::Fields fields, std::string_view key) {
    for (const auto& f : fields)
        if (f.Key == key) return &f.Value;
    return nullptr;
}
} // namespace

nlohmann::ordered_json TraceValue::ToJson() const {
    switch (_kind) {
    case Kind::Int: return _int;
    case Kind::Unsigned: return _unsigned;
    case Kind::Float: return _float;
    // A Bool keeps its value in the integer member.
    case Kind::Bool: return _int != 0;
    case Kind::Text: return _text;
    case Kind::Json: return *_json;
    }
    return nullptr;
}

std::string_view Trace::Event::Text(std::string_view key) const {
    const TraceValue* v = Find(Values, key);
    return v ? v->Text() : std::string_view{};
}

bool Trace::Event::Flag(std::string_view key) const {
    const TraceValue* v = Find(Values, key);
    return v && v->Flag();
}

bool Trace::Open(const std::filesystem::path& file) {
    // Closing first means a failed open leaves no file, not the previous one.
    Close();
    s_file = std::fopen(file.string().c_str(), "w");
    return s_file != nullptr;
}

void Trace::Close() {
    if (s_file) std::fclose(s_file);
    s_file = nullptr;
}

bool Trace::On() { return s_file != nullptr || s_reader; }

void Trace::SetReader(Reader reader) { s_reader = std::move(reader); }

void Trace::SetFrame(uint64_t frame) { s_frame = frame; }

void Trace::Emit(std::string_view ev, Fields fields) {
    if (s_reader) s_reader(Event{ev, s_frame, fields});
    if (!s_file) return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["ev"] = ev;
    line["frame"] = s_frame;
    // A field keyed "ev" or "frame" would replace the value set above.
    for (const auto& f : fields)
        line[std::string(f.Key)] = f.Value.ToJson();
    std::string text = line.dump();
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), s_file);
    // Flushed per line so a crash or kill leaves a readable trace up to its last event.
    std::fflush(s_file);
}

} // namespace Engine
