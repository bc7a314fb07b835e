#pragma once

#include <string>

namespace Valdrin::Data {

// What the player has achieved with one weapon, loaded from the save store under "weapon_{id}"
// when it is made. Stored values outside their range (a damaged or edited save) are brought
// back at load: the level to 0-5, crafts and videos to 0 or more.
class WeaponData {
public:
    // The persisted record, stored as one object.
    struct SavableWeaponData {
        bool isUnlock = false;
        int currentLevel = 0;
        int currentCraft = 0;
        int currentAdsViewed = 0;
    };

    explicit WeaponData(int id);

    bool isUnlock = false;
    int currentLevel = 0;
    int currentCraft = 0;
    int currentAdsViewed = 0;
    std::string name;
    int goldToUnlock = 0;
    int numberAdsToUnlock = 0;
    bool haveIntrinsic = true;
    std::string instrinsicDescription;
    bool reachMaxUpgrade = false;

    int Id() const { return _id; }
    // Level, crafts and videos from the persisted record.
    void Reload();
    void Save();
    void Unlock();
    // Nothing at the top level.
    void IncreaseLevel();
    // Nothing at the top level; the video that reaches the count unlocks the weapon.
    void IncreaseAdsViewed();
    // A negative count is ignored.
    void SetNumberOfCraft(int value);

private:
    int _id;
    std::string _key;
    SavableWeaponData _data;
};

// A shield's unlock and the videos watched towards it, under "shield_{id}".
class ShieldData {
public:
    struct SavableShieldData {
        bool isUnlock = false;
        int currentAdsViewed = 0;
    };

    explicit ShieldData(int id);

    bool isUnlock = false;
    int currentAdsViewed = 0;
    std::string name;
    int goldToUnlock = 0;
    int numberAdsToUnlock = 0;

    int Id() const { return _id; }
    void Reload();
    void Save();
    void Unlock();
    void IncreaseAdsViewed();

private:
    int _id;
    std::string _key;
    SavableShieldData _data;
};

// A helmet keeps only its unlock flag, a boolean under "helmet_{id}" (absent means locked); it
// can be bought once the player's kills and headshots reach its condition.
class HelmetData {
public:
    explicit HelmetData(int id);

    bool isUnlock = false;
    std::string name;
    int goldToUnlock = 0;
    int numberEnemyKilledToOpen = 0;
    int numberEnemyHeadshotToOpen = 0;
    bool reachCondition = false;

    int Id() const { return _id; }
    // Recomputes reachCondition from the player's totals.
    bool CheckCondition();
    void Unlock();

private:
    int _id;
    std::string _key;
};

} // namespace Valdrin::Data
