#pragma once

#include "game/foundation/game_const.hpp"
#include "game/foundation/singleton.hpp"

#include <array>

namespace Valdrin::Manager {

// The weapons' upgrade records. Until equipment progression is built every weapon stays at
// upgrade level 0, unless a run asks for another level: tests, and the command line's --weapon
// and --weapon-level, which try a weapon for one run and never touch the save.
class WeaponDataHandler : public Utilities::PersistentSingleton<WeaponDataHandler> {
public:
    static constexpr int WEAPONS = Utilities::GameConst::NUMBER_PLAYER_WEAPON;
    static constexpr int MAX_LEVEL = Utilities::GameConst::MAX_UPGRADE_WEAPON_LEVEL;

    int GetWeaponLevel(int id) const {
        return id >= 0 && id < WEAPONS ? _runLevels[static_cast<size_t>(id)] : 0;
    }
    // Out-of-range ids are logged and ignored; the level is held within 0 to 5.
    void SetWeaponLevelForRun(int id, int level);
    // The weapon the player is equipped with for this run instead of the saved choice.
    void EquipForRun(int id);
    // -1 when the run keeps the saved choice.
    int WeaponForRun() const { return _runWeapon; }

private:
    std::array<int, WEAPONS> _runLevels{};
    int _runWeapon = -1;
};

} // namespace Valdrin::Manager
