/*
 * Builds per-item save keys from a pattern and an id; a pattern without {0} comes back unchanged.
 */
#include "game/foundation/game_key.hpp"

#include <string>

namespace Valdrin::Utilities {

std::string GameKey::Format(std::string_view pattern, int id) {
    std::string key(pattern);
    auto at = key.find("{0}");
    if (at != std::string::npos) key.replace(at, 3, std::to_string(id));
    return key;
}

} // namespace Valdrin::Utilities
