/*
 * Holds one achievement chain per type and is the route by which counts and claims reach it. Each
 * request looks up the chain by type, lets it change and store itself, then traces the result and
 * raises an event. Listeners therefore run after the chain has its new values.
 */
#include "game/progression/achievement_handler.hpp"

#include "engine/core/trace.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_limits.hpp"

#include <string>

namespace Valdrin::Manager {

using Utilities::AchievementType;

namespace {

void TraceAchievement(AchievementType type, const Data::AchievementData& data, const char* action) {
    // After a claim the chain has already moved on, so the traced goal is the next one: claiming
    // goal 10 with a step of 10 traces 20.
    if (!Engine::Trace::On()) return;
    Engine::Trace::Emit("achievement", {{"type", static_cast<int>(type)},
                                        {"progress", data.CurrentProgress()},
                                        {"goal", data.currentGoal},
                                        {"action", action}});
}

} // namespace

void AchievementHandler::OnCreate() {
    PersistentSingleton::OnCreate();
    // An object that is not the accepted instance stops here and loads no records.
    if (!IsInstance()) return;
    // Ids double as list positions, so a repeated creation must start from an empty list.
    _achievements.clear();
    for (int type = 0; type < Utilities::GameConst::NUMBER_ACHIEVEMENT; ++type)
        _achievements.emplace_back(type);
}

Data::AchievementData* AchievementHandler::GetAchievementData(AchievementType type) {
    const int id = static_cast<int>(type);
    if (id < 0 || id >= static_cast<int>(_achievements.size())) {
        Logger::ExtendLog::LogError("Achievement ID: " + std::to_string(id) + " is out of bound!");
        return nullptr;
    }
    // Points into the list, so it must not be kept across a refill.
    return &_achievements[static_cast<size_t>(id)];
}

void AchievementHandler::PlusAchievement(AchievementType type, int value) {
    Data::AchievementData* data = GetAchievementData(type);
    if (!data) return;
    data->AddToProgress(value);
    TraceAchievement(type, *data, "count");
    OnPlusAchievement.Invoke(type, value);
}

bool AchievementHandler::CanClaimAchievement(AchievementType type) {
    const Data::AchievementData* data = GetAchievementData(type);
    return data && data->reachAnAchievement;
}

bool AchievementHandler::IsAchievementReachMax(AchievementType type) {
    const Data::AchievementData* data = GetAchievementData(type);
    return data && data->IsReachMaxAchievement();
}

void AchievementHandler::ClaimAchievement(AchievementType type) {
    Data::AchievementData* data = GetAchievementData(type);
    if (!data) return;
    // A refused claim raises no event and leaves no trace.
    if (data->ClaimCurrentAchievement()) ReportClaim(type, *data);
}

void AchievementHandler::ReportClaim(AchievementType type, const Data::AchievementData& data) {
    TraceAchievement(type, data, "claim");
    OnClaimAchievement.Invoke(type);
}

void AchievementHandler::Save() {
    // Counts and claims already store themselves, so this writes the current values once more.
    for (auto& a : _achievements)
        a.Save();
}

void AchievementHandler::OnAppPause(bool paused) {
    // Resuming writes nothing.
    if (paused) Save();
}

void AchievementHandler::OnAppQuit() {
    Save();
}

} // namespace Valdrin::Manager
