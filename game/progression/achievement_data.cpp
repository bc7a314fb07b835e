#include "game/progression/achievement_data.hpp"

#include "game/foundation/game_data.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/config_tables.hpp"

namespace Valdrin::Data {

using Utilities::GameKey;
using Utilities::GameSaver;

void to_json(nlohmann::json& j, const AchievementData::SavableAchievementData& d) {
    j = nlohmann::json{{"achievementTimes", d.achievementTimes},
                       {"currentProgress", d.currentProgress},
                       {"reachMaxAchievement", d.reachMaxAchievement}};
}

void from_json(const nlohmann::json& j, AchievementData::SavableAchievementData& d) {
    d.achievementTimes = std::max(0, j.at("achievementTimes").get<int>());
    d.currentProgress = std::max(0, j.at("currentProgress").get<int>());
    d.reachMaxAchievement = j.at("reachMaxAchievement").get<bool>();
}

AchievementData::AchievementData(int type) : _key(GameKey::Format(GameKey::KEY_PREFIX_ACHIEVEMENT, type)) {
    const AchievementSheet& row = AchievementSheet::Get(type);
    name = row.nameOfAchievement;
    _starter = row.startNumberOfMissionToAchieve;
    _amountNext = row.amountOfNextAchievement;
    _maxAchievement = row.maxOfNumberMission;
    _starterGoldReward = row.goldReward;
    _amountNextReward = row.amountOfNextReward;
    if (GameSaver::IsExist(_key)) _savable = GameSaver::GetObject<SavableAchievementData>(_key);
    ComputeMission();
    CheckReachAnAchievement();
}

void AchievementData::ComputeMission() {
    const int t = _savable.achievementTimes;
    currentGoal = _starter + t * _amountNext;
    currentGoldReward = _starterGoldReward + t * _amountNextReward;
}

void AchievementData::CheckReachAnAchievement() {
    reachAnAchievement = !_savable.reachMaxAchievement && _savable.currentProgress >= currentGoal;
}

void AchievementData::AddToProgress(int value) {
    _savable.currentProgress += value;
    CheckReachAnAchievement();
    Save();
}

void AchievementData::Save() {
    GameSaver::SetObject(_key, _savable);
}

bool AchievementData::ClaimCurrentAchievement() {
    if (_savable.reachMaxAchievement || _savable.currentProgress < currentGoal) return false;
    const int paid = currentGoldReward;
    ++_savable.achievementTimes;
    if (_maxAchievement > 0 && _savable.achievementTimes >= _maxAchievement)
        _savable.reachMaxAchievement = true;
    ComputeMission();
    CheckReachAnAchievement();
    // The claim and its payment are one exchange: both are stored or neither.
    GameSaver::Exchange exchange;
    Save();
    Manager::GameData::Instance().AddGold(paid);
    return true;
}

} // namespace Valdrin::Data
