/*
 * Mirrors the shared calendar's reward count onto one scene object, through events and one direct
 * read at the start.
 */
#include "game/services/integration_daily_rewards.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/services/daily_rewards.hpp"

namespace Valdrin::Utilities {

void IntegrationDailyRewards::OnCreate() {
    // Read once: with no shared calendar at this point, nothing is subscribed and the marker stays
    // untouched.
    _dailyRewards = Engine::DailyRewardsCalendar::Shared();
}

void IntegrationDailyRewards::OnFirstFrame() {
    if (!_dailyRewards) return;
    _dailyRewards->OnInitialized.Subscribe(this, [this](bool error, const std::string&) {
        if (!error) Show(_dailyRewards->AvailableRewards());
    });
    _dailyRewards->OnAvailableChanged.Subscribe(this, [this](int available) { Show(available); });
    if (_dailyRewards->IsInitialized()) Show(_dailyRewards->AvailableRewards());
}

void IntegrationDailyRewards::Show(int available) {
    // SetActive is called only when the state really changes.
    if (_dailyRewardsGO && _dailyRewardsGO->ActiveSelf() != (available > 0))
        _dailyRewardsGO->SetActive(available > 0);
}

} // namespace Valdrin::Utilities
