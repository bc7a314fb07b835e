#include "engine/core/trace.hpp"

#include <cstdio>

namespace Engine {

namespace {
std::FILE* s_file = nullptr;
uint64_t s_frame = 0;
Trace::Reader s_reader;
} // namespace

bool Trace::Open(const std::filesystem::path& file) {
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

void Trace::Emit(std::string_view ev, const Fields& fields) {
    if (!On()) return;
    Fields line = Fields::object();
    line["ev"] = ev;
    line["frame"] = s_frame;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (s_reader) s_reader(line);
    if (!s_file) return;
    std::string text = line.dump();
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), s_file);
    // Flushed per line so a crash or kill leaves a readable trace up to its last event.
    std::fflush(s_file);
}

} // namespace Engine
