/*
 * Keeps one chain's claim count and progress, and derives the current goal, reward and claimable
 * flag from them and the table row. Only the record is stored; the derived values are rebuilt at
 * construction and after each claim. Any change to the record must therefore be followed by the
 * matching recomputation and then by `Save`.
 */
#include "game/progression/achievement_data.hpp"

#include "game/foundation/game_data.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/foundation/stored_value.hpp"
#include "game/progression/config_tables.hpp"

#include <algorithm>
#include <limits>

namespace Valdrin::Data {

namespace GameConst = Utilities::GameConst;
using Utilities::GameKey;
using Utilities::GameSaver;

// The key strings must match those in `from_json`, or saved values would not be found again.
void to_json(nlohmann::json& j, const AchievementData::SavableAchievementData& d) {
    j = nlohmann::json{{"achievementTimes", d.achievementTimes},
                       {"currentProgress", d.currentProgress},
                       {"reachMaxAchievement", d.reachMaxAchievement}};
}

void from_json(const nlohmann::json& j, AchievementData::SavableAchievementData& d) {
    using Utilities::StoredValue::ReadField;
    // These limits equal the ones `AddToProgress` and `ClaimCurrentAchievement` keep when they
    // write.
    ReadField(j, "achievement", "achievementTimes", d.achievementTimes, 0, GameConst::MAX_STORED_COUNT);
    ReadField(j, "achievement", "currentProgress", d.currentProgress, 0, std::numeric_limits<int>::max());
    ReadField(j, "achievement", "reachMaxAchievement", d.reachMaxAchievement);
}

AchievementData::AchievementData(int type) : _key(GameKey::Format(GameKey::KEY_PREFIX_ACHIEVEMENT, type)) {
    const AchievementSheet& row = AchievementSheet::Get(type);
    name = row.nameOfAchievement;
    _starter = row.startNumberOfMissionToAchieve;
    _amountNext = row.amountOfNextAchievement;
    _maxAchievement = row.maxOfNumberMission;
    _starterGoldReward = row.goldReward;
    _amountNextReward = row.amountOfNextReward;
    // Without a record the zero defaults stay, so the first goal is the row's starting number.
    if (GameSaver::IsExist(_key)) _savable = GameSaver::GetObject<SavableAchievementData>(_key);
    // Must precede the check, which compares against `currentGoal`; at its initial 0 a fresh chain
    // would look claimable.
    ComputeMission();
    CheckReachAnAchievement();
}

void AchievementData::ComputeMission() {
    // In 64 bits and held: however many claims are stored, no goal or payment wraps round.
    const long long t = _savable.achievementTimes;
    // A start of 10 and a step of 5 after three claims give 10 + 3 * 5 = 25.
    currentGoal = static_cast<int>(
        std::clamp<long long>(_starter + t * _amountNext, 0, std::numeric_limits<int>::max()));
    currentGoldReward =
        static_cast<int>(std::clamp<long long>(_starterGoldReward + t * _amountNextReward, 0, GameConst::MAX_GOLD));
}

void AchievementData::CheckReachAnAchievement() {
    reachAnAchievement = !_savable.reachMaxAchievement && _savable.currentProgress >= currentGoal;
}

void AchievementData::AddToProgress(int value) {
    // The sum is held at 0 and at the int maximum, so a negative `value` cannot take progress
    // below zero.
    _savable.currentProgress =
        Utilities::StoredValue::AddSaturating(_savable.currentProgress, value, 0, std::numeric_limits<int>::max());
    CheckReachAnAchievement();
    Save();
}

void AchievementData::Save() {
    GameSaver::SetObject(_key, _savable);
}

bool AchievementData::ClaimCurrentAchievement() {
    if (_savable.reachMaxAchievement || _savable.currentProgress < currentGoal) return false;
    // Taken before `ComputeMission` overwrites it with the next mission's reward.
    const int paid = currentGoldReward;
    _savable.achievementTimes =
        Utilities::StoredValue::AddSaturating(_savable.achievementTimes, 1, 0, GameConst::MAX_STORED_COUNT);
    // A configured maximum of 0 or less means the chain never finishes.
    if (_maxAchievement > 0 && _savable.achievementTimes >= _maxAchievement)
        _savable.reachMaxAchievement = true;
    ComputeMission();
    // Progress carries over, so the next goal may already be met: with goals 10, 20, 30 and
    // progress 25, two claims succeed in a row.
    CheckReachAnAchievement();
    // The claim and its payment are one exchange: both are stored or neither.
    GameSaver::Exchange exchange;
    Save();
    Manager::GameData::Instance().AddGold(paid);
    return true;
}

} // namespace Valdrin::Data
