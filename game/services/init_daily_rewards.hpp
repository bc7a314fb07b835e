#pragma once

#include "engine/services/daily_rewards.hpp"
#include "game/foundation/singleton.hpp"

#include <memory>

namespace Valdrin::ThirdSDK {

// Starts the login calendar with the days of the offers file and gives a claimed day's rewards.
// The calendar is the one given to Engine::DailyRewardsCalendar::Use, or else its own over the
// save, which it then offers as the shared one. It looks for a new day every REFRESH_PERIOD
// while the game runs. Traced as `daily` {available, action} (action "init", "claim", "new_day").
class InitDailyRewards : public Utilities::PersistentSingleton<InitDailyRewards> {
public:
    static constexpr float REFRESH_PERIOD = 1.0f; // seconds of real time

    Engine::DailyRewardsCalendar& Calendar();
    // The claim of the screens: today's rewards, once.
    bool Claim();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    std::unique_ptr<Engine::DailyRewardsCalendar> _own;
    double _nextRefresh = 0;
    // Logs when the wall clock goes outside the calendar's years, and when it is right again.
    void NoteClock();
    bool _clockWrong = false;
    bool _claiming = false;
};

} // namespace Valdrin::ThirdSDK
