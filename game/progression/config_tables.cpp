#include "game/progression/config_tables.hpp"

#include <stdexcept>

namespace Valdrin::Data {

// Kept out of line so the twenty inlined Get bodies stay small.
void ThrowMissingRow(std::string_view className, int id) {
    throw std::out_of_range(std::string(className) + ": no row with id " + std::to_string(id));
}

} // namespace Valdrin::Data
