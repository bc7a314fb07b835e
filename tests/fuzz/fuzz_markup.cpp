#include "engine/ui/markup.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// Markup never fails: whatever the text, parsing keeps every character that is not a tag it
// took, and stripping agrees with parsing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = Engine::ParseMarkup(text, {255, 255, 255});
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += '\n';
        for (const auto& run : lines[i].Runs)
            joined += run.Text;
    }
    if (joined.size() > size) std::abort();
    if (joined != Engine::StripMarkup(text)) std::abort();
    return 0;
}
