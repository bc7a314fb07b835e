#pragma once

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// One value of a traced event. It only points at what the caller passes (texts, a JSON value),
// which lives until the end of the Emit call, so tracing an event allocates nothing unless it
// is written to a file.
class TraceValue {
public:
    enum class Kind : uint8_t { Int, Unsigned, Float, Bool, Text, Json };

    template <typename T>
        requires std::integral<T>
    TraceValue(T v) { // NOLINT: implicit, so call sites read {"level", level}
        if constexpr (std::same_as<T, bool>) {
            _kind = Kind::Bool;
            _int = v;
        } else if constexpr (std::is_signed_v<T>) {
            _kind = Kind::Int;
            _int = v;
        } else {
            _kind = Kind::Unsigned;
            _unsigned = v;
        }
    }
    TraceValue(double v) : _kind(Kind::Float), _float(v) {}
    TraceValue(float v) : _kind(Kind::Float), _float(v) {}
    TraceValue(const char* v) : _kind(Kind::Text), _text(v) {}
    TraceValue(std::string_view v) : _kind(Kind::Text), _text(v) {}
    TraceValue(const std::string& v) : _kind(Kind::Text), _text(v) {}
    TraceValue(const nlohmann::ordered_json& v) : _kind(Kind::Json), _json(&v) {}

    Kind GetKind() const { return _kind; }
    // A text, or empty for any other kind.
    std::string_view Text() const { return _kind == Kind::Text ? _text : std::string_view{}; }
    bool Flag() const { return _kind == Kind::Bool && _int != 0; }
    nlohmann::ordered_json ToJson() const;

private:
    Kind _kind;
    union {
        int64_t _int;
        uint64_t _unsigned;
        double _float;
        const nlohmann::ordered_json* _json;
    };
    std::string_view _text;
};

// The event trace: one JSON object per line, each with "ev" and "frame" first. Tests, replays
// and bug reports read it, so event names and fields stay stable. Nothing is built when the
// trace is off: guard calls with On(). A reader in the same process (a tool counting what a
// fight did) sees every event too, with or without a file.
class Trace {
public:
    struct Field {
        std::string_view Key;
        TraceValue Value;
    };
    using Fields = std::initializer_list<Field>;
    // What a reader sees of one event; valid during the call only.
    struct Event {
        std::string_view Ev;
        uint64_t Frame;
        Fields Values;
        // The field's text, or empty when it is missing or no text.
        std::string_view Text(std::string_view key) const;
        // The field's flag, or false when it is missing or no flag.
        bool Flag(std::string_view key) const;
    };
    using Reader = std::function<void(const Event& event)>;

    static bool Open(const std::filesystem::path& file);
    static void Close();
    static bool On();
    // The frame number written with every event.
    static void SetFrame(uint64_t frame);
    static void Emit(std::string_view ev, Fields fields = {});
    // One reader at a time; an empty one stops reading.
    static void SetReader(Reader reader);
};

} // namespace Engine
