#pragma once

#include "engine/core/event.hpp"
#include "game/foundation/enums.hpp"
#include "game/foundation/singleton.hpp"
#include "game/progression/achievement_data.hpp"

#include <vector>

namespace Valdrin::Manager {

// The ten achievement chains, one per AchievementType, and the one place the game counts their
// steps. The records are built when the handler is made (the tables are filled before any
// manager), so a step counted in the first frame is never lost.
class AchievementHandler : public Utilities::PersistentSingleton<AchievementHandler> {
public:
    static inline Engine::Event<Utilities::AchievementType, int> OnPlusAchievement;
    static inline Engine::Event<Utilities::AchievementType> OnClaimAchievement;

    // None for a type outside 0 to 9 (logged).
    Data::AchievementData* GetAchievementData(Utilities::AchievementType type);
    void PlusAchievement(Utilities::AchievementType type, int value);
    bool CanClaimAchievement(Utilities::AchievementType type);
    bool IsAchievementReachMax(Utilities::AchievementType type);
    void ClaimAchievement(Utilities::AchievementType type);
    void Save();

    // What a claim through a record must also do: the trace and OnClaimAchievement.
    static void ReportClaim(Utilities::AchievementType type, const Data::AchievementData& data);

protected:
    void OnCreate() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    std::vector<Data::AchievementData> _achievements;
};

} // namespace Valdrin::Manager
