#include "app/input_replay.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Any bytes as a replay file: parsed into events in frame order, or refused with one line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto replay = Valdrin::App::InputReplay::Parse(text, "input.jsonl", error);
    if (!replay) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    Engine::Pointer pointer;
    for (uint64_t frame = 0; !replay->Finished() && frame <= replay->LastFrame(); frame = frame * 2 + 1)
        replay->Feed(frame, pointer);
    return 0;
}
