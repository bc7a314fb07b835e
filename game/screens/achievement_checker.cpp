/*
 * Scans the popup's rows for a claimable achievement, shows or hides the dot to match, and has the
 * list move claimable rows up. The scan runs once shortly after the first frame and again on each
 * progress or claim event. Each scan recomputes the answer from the rows, so no count has to be
 * kept in step.
 */
#include "game/screens/achievement_checker.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/screens/achievement_item_ui.hpp"

#include <string>

namespace Valdrin::UI {

using Manager::AchievementHandler;

void AchievementChecker::OnFirstFrame() {
    _achievementLength = static_cast<int>(achievementItems.size());
    // A wrong length is only logged; Check() works with whatever rows there are.
    if (_achievementLength != Utilities::GameConst::NUMBER_ACHIEVEMENT)
        Logger::ExtendLog::LogWarning("Achievement Checker's Item List has length is NOT correct");
    GetWorld().GetScheduler().After(
        FIRST_CHECK_DELAY, [this] { Check(); }, this);
    AchievementHandler::OnPlusAchievement.Subscribe(this, [this](Utilities::AchievementType, int) { Check(); });
    AchievementHandler::OnClaimAchievement.Subscribe(this, [this](Utilities::AchievementType) { Check(); });
}

void AchievementChecker::Check() {
    _haveAnAchievement = false;
    AchievementList* list = nullptr;
    for (const auto& row : achievementItems) {
        if (!row) continue;
        // The first row that has a list supplies it for the whole popup.
        if (!list) list = row->List.Get();
        if (row->SelfCheck()) _haveAnAchievement = true;
    }
    // After a claim too: a row claimed and not claimable again goes back to its place.
    if (list) list->ClaimableFirst();
    if (dotNotify && dotNotify->ActiveSelf() != _haveAnAchievement) dotNotify->SetActive(_haveAnAchievement);
    Logger::ExtendLog::Log(std::string("Have an achievement? : ") + (_haveAnAchievement ? "True" : "False"));
}

} // namespace Valdrin::UI
