#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Valdrin::Data {

// One achievement chain: reach the goal, claim the gold, and the next goal and reward are
// larger, until the configured number of claims finishes it. The stored record is written on
// every change.
class AchievementData {
public:
    struct SavableAchievementData {
        int achievementTimes = 0;
        // Events counted since the first start; a claim never resets it.
        int currentProgress = 0;
        bool reachMaxAchievement = false;
    };

    // Reads the table row with the type's id and the stored record, if there is one.
    explicit AchievementData(int type);

    std::string name;
    int currentGoal = 0;
    int currentGoldReward = 0;
    // The current mission can be claimed: its goal is met and the chain is not finished.
    bool reachAnAchievement = false;

    void AddToProgress(int value);
    void CheckReachAnAchievement();
    void Save();
    // Pays the current mission and moves to the next; false, and nothing changes, when it cannot
    // be claimed.
    bool ClaimCurrentAchievement();

    int AchievementTimes() const { return _savable.achievementTimes; }
    int CurrentProgress() const { return _savable.currentProgress; }
    bool IsReachMaxAchievement() const { return _savable.reachMaxAchievement; }

private:
    void ComputeMission();

    int _starter = 0;
    int _amountNext = 0;
    int _maxAchievement = 0;
    int _starterGoldReward = 0;
    int _amountNextReward = 0;
    std::string _key;
    SavableAchievementData _savable;
};

void to_json(nlohmann::json& j, const AchievementData::SavableAchievementData& d);
void from_json(const nlohmann::json& j, AchievementData::SavableAchievementData& d);

} // namespace Valdrin::Data
