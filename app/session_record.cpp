/*
 * Writes a session as the JSON lines InputReplay::Parse reads, and turns a save into JSON and
 * back. Open writes the header, then Pointer, App and Frame append lines as things happen. Parse
 * accepts frame lengths only in order without gaps, so Frame has to be called once per frame,
 * counting from 0. SnapshotSave stores a type number beside each value, and RestoreSave picks the
 * setter by it.
 */
#include "app/session_record.hpp"

#include "engine/core/compat.hpp"
#include "engine/storage/save_store.hpp"

namespace Valdrin::App {

using Engine::SaveStore;

std::unique_ptr<SessionRecorder> SessionRecorder::Open(const std::filesystem::path& file,
                                                       const nlohmann::json& header) {
    // Mode "w" empties a file that already exists.
    std::FILE* f = std::fopen(file.string().c_str(), "w");
    if (!f) return nullptr;
    // The constructor is private, so std::make_unique cannot reach it. From here the recorder owns
    // the file and closes it.
    std::unique_ptr<SessionRecorder> recorder(new SessionRecorder(f));
    recorder->Line(header);
    return recorder;
}

SessionRecorder::~SessionRecorder() {
    std::fclose(_file);
}

// The dump escapes line breaks inside strings, so one object stays on one line, as the reader
// requires.
void SessionRecorder::Line(const nlohmann::json& j) {
    const std::string text = j.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), _file);
}

void SessionRecorder::Pointer(uint64_t frame, const Engine::PointerEvent& event) {
    // These words must match the ones Parse accepts.
    const char* type = event.Type == Engine::PointerEventType::Down ? "down"
                       : event.Type == Engine::PointerEventType::Up ? "up"
                                                                    : "move";
    Line({{"frame", frame}, {"type", type}, {"x", event.Pixel.x}, {"y", event.Pixel.y}});
}

void SessionRecorder::App(uint64_t frame, AppEvent event) {
    const char* type = event == AppEvent::Pause    ? "pause"
                       : event == AppEvent::Resume ? "resume"
                       : event == AppEvent::Back   ? "back"
                                                   : "cover";
    Line({{"frame", frame}, {"type", type}});
}

void SessionRecorder::Frame(uint64_t frame, float seconds) {
    // A float fits exactly in the double JSON holds, so a replay reads back the same length and
    // takes the same physics steps.
    Line({{"frame", frame}, {"dt", seconds}});
    // A session usually ends by closing the window or killing the program: keep what was played.
    std::fflush(_file);
}

nlohmann::json SnapshotSave(const SaveStore& store) {
    nlohmann::json out = nlohmann::json::object();
    for (const std::string& key : store.Keys()) {
        auto type = store.TypeOf(key);
        if (!type) continue;
        nlohmann::json value;
        switch (*type) {
        case SaveStore::ValueType::Int:
            value = store.GetInt(key).value_or(0);
            break;
        case SaveStore::ValueType::Float:
            // The bits are kept as a whole number: 1.0 is stored as 1065353216.
            value = Engine::Compat::BitCast<uint32_t>(store.GetFloat(key).value_or(0));
            break;
        case SaveStore::ValueType::String:
            value = store.GetString(key).value_or("");
            break;
        case SaveStore::ValueType::Bool:
            value = store.GetBool(key).value_or(false);
            break;
        case SaveStore::ValueType::Record:
            value = store.GetRecord(key).value_or("");
            break;
        }
        // The type is saved as its enum number, so renumbering ValueType would change what
        // existing recordings mean.
        out[key] = {static_cast<int>(*type), value};
    }
    return out;
}

// Keys are written as they are read: after a false, those before the bad entry are already in the
// store. Keys the snapshot lacks are left as they were.
bool RestoreSave(SaveStore& store, const nlohmann::json& snapshot) {
    if (!snapshot.is_object()) return false;
    for (const auto& [key, entry] : snapshot.items()) {
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number_integer()) return false;
        const nlohmann::json& v = entry[1];
        // Stays false for a type number no case handles, so an unknown type is refused, as is a
        // value of the wrong kind or one the store does not take.
        bool ok = false;
        switch (static_cast<SaveStore::ValueType>(entry[0].get<int>())) {
        case SaveStore::ValueType::Int:
            ok = v.is_number_integer() && store.SetInt(key, v.get<int32_t>());
            break;
        case SaveStore::ValueType::Float:
            ok = v.is_number_unsigned() && store.SetFloat(key, Engine::Compat::BitCast<float>(v.get<uint32_t>()));
            break;
        case SaveStore::ValueType::String:
            ok = v.is_string() && store.SetString(key, v.get<std::string>());
            break;
        case SaveStore::ValueType::Bool:
            ok = v.is_boolean() && store.SetBool(key, v.get<bool>());
            break;
        case SaveStore::ValueType::Record:
            ok = v.is_string() && store.SetRecord(key, v.get<std::string>());
            break;
        }
        if (!ok) return false;
    }
    return true;
}

} // namespace Valdrin::App
