#pragma once

#include "engine/core/event.hpp"
#include "engine/services/wall_clock.hpp"

#include <functional>
#include <optional>
#include <string>

namespace Engine {

class SaveStore;

// A login calendar kept in a save store: one reward each calendar day (the local date of the wall
// clock), the authored days given in turn and the cycle started again after the last. What a day
// gives is the owner's business: the calendar calls Grant with the day's index. A clock set back
// before the last claim gives nothing until that day has passed again. A clock outside the years
// FIRST_YEAR to LAST_YEAR is wrong: nothing is given or stored while it is, and a stored claim
// dated outside them is forgotten, so the calendar works again once the clock is right.
class DailyRewardsCalendar {
public:
    static constexpr const char* KEY = "daily_rewards";
    static constexpr int FIRST_YEAR = 2000;
    static constexpr int LAST_YEAR = 2199;

    struct Settings {
        int Days = 0;
        // A calendar day without a claim sends the next claim back to the first day.
        bool RestartAfterMissedDay = true;
        std::function<void(int day)> Grant;
    };

    explicit DailyRewardsCalendar(std::function<SaveStore&()> store) : _store(std::move(store)) {}
    virtual ~DailyRewardsCalendar() = default;

    // Raised by Initialize: whether it failed, and why.
    Event<bool, const std::string&> OnInitialized;
    // Raised after a claim, and by Refresh when a new day has brought a reward: the count now.
    Event<int> OnAvailableChanged;

    // Takes the days and reads the stored claims; fails (and stays unready) without days.
    virtual void Initialize(Settings settings);
    bool IsInitialized() const { return _initialized; }
    // 1 while today's reward waits, else 0 (0 too before a successful Initialize).
    int AvailableRewards() const;
    // The day (0-based) a claim gives now, or, when today's is taken, the day the next one gives.
    int CurrentDay() const;
    // Stores the claim and grants the day in one exchange of the save. False, and nothing given,
    // when no reward waits.
    bool Claim();
    // Raises OnAvailableChanged when the count differs from the last one reported (a new day).
    void Refresh();
    // The wall clock reads outside the sane years (the owner logs it).
    static bool ClockIsWrong();
    static bool SaneDate(const WallTime& t);

    // The calendar the game uses: the one given to Use, or none.
    static DailyRewardsCalendar* Shared();
    static void Use(DailyRewardsCalendar* calendar);
    // Local calendar days since 1970-01-01 (other daily counts go by the same days).
    static int64_t DayNumber(const WallTime& t);

private:
    struct Record {
        int Next = 0;
        std::optional<WallTime> LastClaim;
    };
    Record Read() const;

    std::function<SaveStore&()> _store;
    Settings _settings;
    bool _initialized = false;
    int _reported = 0;
};

} // namespace Engine
