#include "game/progression/weapon_data_handler.hpp"

#include "game/foundation/extend_log.hpp"

#include <algorithm>

namespace Valdrin::Manager {

namespace {
bool InRange(int id) {
    if (id >= 0 && id < WeaponDataHandler::WEAPONS) return true;
    Logger::ExtendLog::LogError("Weapon ID: " + std::to_string(id) + " is out of bound!");
    return false;
}
} // namespace

void WeaponDataHandler::SetWeaponLevelForRun(int id, int level) {
    if (InRange(id)) _runLevels[static_cast<size_t>(id)] = std::clamp(level, 0, MAX_LEVEL);
}

void WeaponDataHandler::EquipForRun(int id) {
    if (InRange(id)) _runWeapon = id;
}

} // namespace Valdrin::Manager
