/*
 * Connects the shared login calendar to the save, the offers and the trace. Creation makes sure
 * that a shared calendar exists, the first frame subscribes to it and initializes it, and later
 * frames look for a new day about once a second. Claims go through Claim, whose flag tells the
 * change handler why the count moved.
 */
#include "game/services/init_daily_rewards.hpp"

#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/offer_sheet.hpp"

namespace Valdrin::ThirdSDK {

namespace {

void TraceDaily(int available, const char* action) {
    if (Engine::Trace::On()) Engine::Trace::Emit("daily", {{"available", available}, {"action", action}});
}

} // namespace

void InitDailyRewards::OnCreate() {
    PersistentSingleton::OnCreate();
    // With a calendar already shared, _own stays null and this object only uses the other one.
    if (!IsInstance() || Engine::DailyRewardsCalendar::Shared()) return;
    _own = std::make_unique<Engine::DailyRewardsCalendar>(
        []() -> Engine::SaveStore& { return Utilities::GameSaver::Store(); });
    Engine::DailyRewardsCalendar::Use(_own.get());
}

void InitDailyRewards::OnDestroyed() {
    // Our own calendar dies with this object, so the shared pointer must not outlive it; a
    // calendar set by somebody else stays.
    if (_own && Engine::DailyRewardsCalendar::Shared() == _own.get())
        Engine::DailyRewardsCalendar::Use(nullptr);
}

Engine::DailyRewardsCalendar& InitDailyRewards::Calendar() {
    if (Engine::DailyRewardsCalendar* shared = Engine::DailyRewardsCalendar::Shared()) return *shared;
    return *_own;
}

void InitDailyRewards::OnFirstFrame() {
    if (!IsInstance()) return;
    Engine::DailyRewardsCalendar& calendar = Calendar();
    calendar.OnAvailableChanged.Subscribe(this, [this](int available) {
        // A claim reports itself from inside Claim; anything else is a new day.
        TraceDaily(available, _claiming ? "claim" : "new_day");
    });
    const Data::DailyCalendarSheet& sheet = Data::Offers().Daily;
    // The callback looks the day up in the offers at the moment of the claim; day is an index from
    // 0 and must be below Days.size().
    calendar.Initialize({static_cast<int>(sheet.Days.size()), sheet.RestartAfterMissedDay, [](int day) {
                             for (const Data::RewardData& reward :
                                  Data::Offers().Daily.Days[static_cast<size_t>(day)])
                                 reward.Reward();
                         }});
    TraceDaily(calendar.AvailableRewards(), "init");
    NoteClock();
}

void InitDailyRewards::NoteClock() {
    const bool wrong = Engine::DailyRewardsCalendar::ClockIsWrong();
    // Logs only on a change: a clock that stays wrong gives one warning, not one a second.
    if (wrong == _clockWrong) return;
    _clockWrong = wrong;
    if (wrong)
        Logger::ExtendLog::LogWarning("the wall clock reads " + Engine::WallClock::Current().Now().ToIso() +
                                      ", outside the years " + std::to_string(Engine::DailyRewardsCalendar::FIRST_YEAR) +
                                      " to " + std::to_string(Engine::DailyRewardsCalendar::LAST_YEAR) +
                                      ": the daily rewards wait for a right clock");
    else
        Logger::ExtendLog::Log("the wall clock is right again: the daily rewards are back");
}

bool InitDailyRewards::Claim() {
    _claiming = true;
    const bool claimed = Calendar().Claim();
    _claiming = false;
    return claimed;
}

void InitDailyRewards::OnFrame() {
    const double now = GetWorld().GetClock().UnscaledTime();
    if (now < _nextRefresh) return;
    // Counted from now, not from the last due time, so a long stall is followed by one refresh and
    // not by a burst.
    _nextRefresh = now + REFRESH_PERIOD;
    NoteClock();
    Calendar().Refresh();
}

} // namespace Valdrin::ThirdSDK
