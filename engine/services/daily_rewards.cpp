#include "engine/services/daily_rewards.hpp"

#include "engine/storage/save_store.hpp"

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

DailyRewardsCalendar* g_shared = nullptr;

constexpr int64_t MILLIS_PER_DAY = 86400000;

} // namespace

DailyRewardsCalendar* DailyRewardsCalendar::Shared() {
    return g_shared;
}
void DailyRewardsCalendar::Use(DailyRewardsCalendar* calendar) {
    g_shared = calendar;
}

// The offset is added first so the day turns at local midnight: 23:30 UTC at +60 minutes already
// counts as the next day. Integer division truncates toward zero, so negative times are rounded by
// hand: -1 ms gives -((1 + 86399999) / 86400000) = -1, not 0.
int64_t DailyRewardsCalendar::DayNumber(const WallTime& t) {
    const int64_t local = t.UnixMillis + static_cast<int64_t>(t.OffsetMinutes) * 60000;
    // Floor, so moments before 1970 fall on the day they belong to.
    return local >= 0 ? local / MILLIS_PER_DAY : -((-local + MILLIS_PER_DAY - 1) / MILLIS_PER_DAY);
}

DailyRewardsCalendar::Record DailyRewardsCalendar::Read() const {
    Record record;
    const auto text = _store().GetRecord(KEY);
    if (!text) return record;
    // A damaged record starts the calendar afresh rather than locking the player out.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) return record;
    if (const auto next = json.find("next"); next != json.end() && next->is_number_integer() &&
                                             next->get<int64_t>() >= 0 &&
                                             next->get<int64_t>() < _settings.Days)
        record.Next = next->get<int>();
    if (const auto last = json.find("last_claim"); last != json.end() && last->is_string())
        record.LastClaim = WallTime::ParseIso(last->get<std::string>());
    // Made under a wrong clock: it would lock the calendar until that year.
    if (record.LastClaim && !SaneDate(*record.LastClaim)) record.LastClaim.reset();
    return record;
}

void DailyRewardsCalendar::Initialize(Settings settings) {
    _settings = std::move(settings);
    _initialized = _settings.Days > 0;
    // Set before OnInitialized, so a handler that calls Refresh finds no difference to report.
    _reported = AvailableRewards();
    OnInitialized.Invoke(!_initialized,
                         _initialized ? std::string() : std::string("the calendar has no days"));
}

bool DailyRewardsCalendar::SaneDate(const WallTime& t) {
    static const int64_t first = DayNumber(*WallTime::ParseIso("2000-01-01T00:00:00Z"));
    static const int64_t last = DayNumber(*WallTime::ParseIso("2199-12-31T00:00:00Z"));
    static_assert(FIRST_YEAR == 2000 && LAST_YEAR == 2199, "keep the dates above in step");
    const int64_t day = DayNumber(t);
    return day >= first && day <= last;
}

bool DailyRewardsCalendar::ClockIsWrong() {
    return !SaneDate(WallClock::Current().Now());
}

int DailyRewardsCalendar::AvailableRewards() const {
    if (!_initialized || ClockIsWrong()) return 0;
    const Record record = Read();
    if (!record.LastClaim) return 1;
    return DayNumber(WallClock::Current().Now()) > DayNumber(*record.LastClaim) ? 1 : 0;
}

int DailyRewardsCalendar::CurrentDay() const {
    if (!_initialized) return 0;
    const Record record = Read();
    if (!record.LastClaim || !_settings.RestartAfterMissedDay) return record.Next;
    // After a claim on day 100, day 101 gives a difference of 1 and keeps Next; day 102 gives 2
    // and goes back to 0.
    const int64_t today = DayNumber(WallClock::Current().Now());
    // Missed: today is two or more days after the last claim.
    return today - DayNumber(*record.LastClaim) > 1 ? 0 : record.Next;
}

bool DailyRewardsCalendar::Claim() {
    if (AvailableRewards() == 0) return false;
    const int day = CurrentDay();
    const nlohmann::json record{{"next", (day + 1) % _settings.Days},
                                {"last_claim", WallClock::Current().Now().ToIso()}};
    // The claim and what it gives are one exchange; a write the store refused waits in its memory
    // and is tried again: the claim stands.
    SaveStore& store = _store();
    store.BeginExchange();
    store.SetRecord(KEY, record.dump());
    if (_settings.Grant) _settings.Grant(day);
    store.CommitExchange();
    _reported = AvailableRewards();
    OnAvailableChanged.Invoke(_reported);
    return true;
}

void DailyRewardsCalendar::Refresh() {
    const int now = AvailableRewards();
    if (now == _reported) return;
    _reported = now;
    OnAvailableChanged.Invoke(now);
}

} // namespace Engine
