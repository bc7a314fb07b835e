#include "game/progression/config_loader.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Any bytes as the data asset: the loader either accepts them or refuses with one line, and
// never crashes, hangs or reads out of bounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Valdrin::Data::LoadResult result = Valdrin::Data::ConfigLoader::Parse(text, "config.json");
    if (result.Ok() == !result.Error.empty()) std::abort();
    if (result.Error.find('\n') != std::string::npos) std::abort();
    return 0;
}
