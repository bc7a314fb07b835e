#pragma once

#include "engine/core/event.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/singleton.hpp"
#include "game/progression/weapon_data.hpp"

#include <array>
#include <vector>

namespace Valdrin::Manager {

// The records of the twelve weapons, twelve helmets and eight shields, loaded from the save store
// when the handler is made (weapons read their level as they are made, so the records must be
// there before any first frame). Every change is written at once; all weapon records are written
// again when the application pauses or quits.
//
// A run may also try a weapon without touching the save: tests, and the command line's --weapon
// and --weapon-level, equip a weapon and set its level for this run only.
class WeaponDataHandler : public Utilities::PersistentSingleton<WeaponDataHandler> {
public:
    static constexpr int WEAPONS = Utilities::GameConst::NUMBER_PLAYER_WEAPON;
    static constexpr int HELMETS = Utilities::GameConst::NUMBER_HELMET;
    static constexpr int SHIELDS = Utilities::GameConst::NUMBER_SHIELD;
    static constexpr int MAX_LEVEL = Utilities::GameConst::MAX_UPGRADE_WEAPON_LEVEL;

    static inline Engine::Event<int> OnUpdateCraftSuccess;
    static inline Engine::Event<> OnUpdateCraftFailure;
    static inline Engine::Event<int> OnUnlockWeapon;
    static inline Engine::Event<int> OnUnlockHelmet;
    static inline Engine::Event<int> OnUnlockShield;

    // An id out of range is logged and answers none (or false).
    Data::WeaponData* GetWeaponData(int id);
    Data::HelmetData* GetHelmetData(int id);
    Data::ShieldData* GetShieldData(int id);
    bool IsHelmetUnlockedAt(int id);
    bool IsShieldUnlockedAt(int id);

    // Raise their unlock event even when the item was already unlocked.
    void SetUnlockWeapon(int id);
    void UnlockHelmetAt(int id);
    void UnlockShieldAt(int id);
    // One completed rewarded video towards the item; the one that unlocks it raises the unlock
    // event, as a purchase does, so cards and dots follow.
    void WeaponAdsViewed(int id);
    void ShieldAdsViewed(int id);

    void AddCraftAt(int id, int value);
    // Fewer crafts than asked: OnUpdateCraftFailure and no change.
    void MinusCraftAt(int id, int value);
    void Save();

    // The level a weapon fights at: the run's level when one was set, else the record's.
    int GetWeaponLevel(int id) const;
    // Out-of-range ids are logged and ignored; the level is held within 0 to 5.
    void SetWeaponLevelForRun(int id, int level);
    // The weapon the player is equipped with for this run instead of the saved choice.
    void EquipForRun(int id);
    // -1 when the run keeps the saved choice.
    int WeaponForRun() const { return _runWeapon; }

protected:
    void OnCreate() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    void Load();

    std::vector<Data::WeaponData> _listWeaponData;
    std::vector<Data::HelmetData> _listHelmetData;
    std::vector<Data::ShieldData> _listShieldData;
    static constexpr std::array<int, WEAPONS> NoRunLevels() {
        std::array<int, WEAPONS> levels{};
        levels.fill(-1);
        return levels;
    }

    // -1 where the run keeps the record's level.
    std::array<int, WEAPONS> _runLevels = NoRunLevels();
    int _runWeapon = -1;
};

} // namespace Valdrin::Manager
