/*
 * Asks each achievement row whether it can be claimed, lights the dot if one can, and on an
 * ordering pass also moves those rows to the front. A check runs shortly after the first frame and
 * again on each progress or claim event. The first frame and progress events request ordering, and
 * the check clears the request when it ends.
 */
#include "game/screens/achievement_checker.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_const.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/screens/achievement_item_ui.hpp"

#include <string>

namespace Valdrin::UI {

using Manager::AchievementHandler;

void AchievementChecker::OnFirstFrame() {
    _ordering = true;
    _achievementLength = static_cast<int>(achievementItems.size());
    if (_achievementLength != Utilities::GameConst::NUMBER_ACHIEVEMENT)
        Logger::ExtendLog::LogWarning("Achievement Checker's Item List has length is NOT correct");
    GetWorld().GetScheduler().After(
        FIRST_CHECK_DELAY, [this] { Check(); }, this);
    AchievementHandler::OnPlusAchievement.Subscribe(this, [this](Utilities::AchievementType, int) {
        _ordering = true;
        Check();
    });
    AchievementHandler::OnClaimAchievement.Subscribe(this, [this](Utilities::AchievementType) { Check(); });
}

void AchievementChecker::Check() {
    _haveAnAchievement = false;
    for (const auto& row : achievementItems) {
        if (!row || !row->SelfCheck()) continue;
        _haveAnAchievement = true;
        // Without ordering, one claimable row settles the dot. With ordering, each later find goes
        // in front of the earlier ones: if A and C are claimable, the popup starts C, A.
        if (!_ordering) break;
        row->AppearFirst();
    }
    if (dotNotify && dotNotify->ActiveSelf() != _haveAnAchievement) dotNotify->SetActive(_haveAnAchievement);
    Logger::ExtendLog::Log(std::string("Have an achievement? : ") + (_haveAnAchievement ? "True" : "False"));
    _ordering = false;
}

} // namespace Valdrin::UI
