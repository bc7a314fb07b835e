/*
 * Plans the come-back reminders and shows the due ones inside the game. OnFirstFrame compares the
 * saved first day with the wall clock and then either schedules all reminders, cancels those
 * already reached, or leaves them alone once the done flag is set. Separately, OnFrame polls for
 * due reminders and hands their text to InformManager. The day number doubles as the notification
 * id, which is how a later launch can cancel what an earlier one scheduled.
 */
#include "game/services/init_notification.hpp"

#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/services/local_notifications.hpp"
#include "engine/services/wall_clock.hpp"
#include "game/feedback/inform_manager.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"

#include <algorithm>

namespace Valdrin::ThirdSDK {

using Logger::ExtendLog;
using Utilities::GameKey;
using Utilities::GameSaver;

namespace {

constexpr double SECONDS_PER_DAY = 86400;

void TraceNotification(int id, const char* action) {
    if (Engine::Trace::On()) Engine::Trace::Emit("notification", {{"id", id}, {"action", action}});
}

} // namespace

void InitNotification::OnCreate() {
    PersistentSingleton::OnCreate();
    if (IsInstance())
        _stored = std::make_unique<Engine::StoredNotifications>(
            []() -> Engine::SaveStore& { return GameSaver::Store(); });
}

Engine::LocalNotifications& InitNotification::Service() {
    // Looked up on every call, so a service that is set takes precedence over the stored one,
    // which OnCreate makes for the instance only.
    if (Engine::LocalNotifications* given = Engine::LocalNotifications::Current()) return *given;
    return *_stored;
}

// Days and texts are paired by index in ScheduleReminders, and max_element in OnFirstFrame needs a
// non-empty list.
bool InitNotification::ListsAreValid() const {
    if (daysToShow.empty()) return false;
    if (defaultText.size() != daysToShow.size()) return false;
    return std::all_of(daysToShow.begin(), daysToShow.end(), [](int d) { return d > 0; });
}

void InitNotification::OnFirstFrame() {
    if (!IsInstance()) return;
    if (!ListsAreValid()) {
        ExtendLog::LogError("Reminder days and texts must be as many, and the days above 0");
        return;
    }
    _doneShow = GameSaver::GetInt(GameKey::KEY_DONE_NOTIFICATION, 0) == 1;
    const Engine::WallTime now = Engine::WallClock::Current().Now();
    std::string firstDay = GameSaver::GetString(GameKey::KEY_FIRST_DAY_OPEN, "");
    std::optional<Engine::WallTime> first;
    if (!firstDay.empty()) first = Engine::WallTime::ParseIso(firstDay);
    // An unreadable date matters only while reminders are still open; with the done flag set it is
    // left as it is.
    if (!GameSaver::IsExist(GameKey::KEY_FIRST_DAY_OPEN) || (!_doneShow && !first)) {
        // No date, or one that cannot be read back: this counts as the first launch.
        firstDay = now.ToIso();
        _createFirst = true;
    } else if (!_doneShow && now.UnixMillis > first->UnixMillis) {
        const double hours = static_cast<double>(now.UnixMillis - first->UnixMillis) / 3600000.0;
        // Whole days only: 60 hours give 2.5, cut to 2. If the clock stands before the first day
        // this is skipped and the count stays 0, which reaches no reminder.
        _currentDayApart = static_cast<int>(hours / 24);
        // With days 1, 3 and 7 this first holds at 8 full days; 7 days and 23 hours still count as
        // 7. Setting _doneShow here also skips the cancel loop below in this same launch.
        if (_currentDayApart > *std::max_element(daysToShow.begin(), daysToShow.end())) {
            _doneShow = true;
            GameSaver::SetInt(GameKey::KEY_DONE_NOTIFICATION, 1);
        }
    }

    Engine::LocalNotifications& service = Service();
    const bool ready = service.Initialize();
    ExtendLog::Log(std::string("Notification service initialised: ") + (ready ? "True" : "False"));
    if (!ready) return;
    if (_createFirst) {
        // The first day is stored only once its reminders are in: a launch that could not
        // schedule them is a first launch again next time.
        if (ScheduleReminders(firstDay)) GameSaver::SetString(GameKey::KEY_FIRST_DAY_OPEN, firstDay);
        _createFirst = false;
    } else if (!_doneShow) {
        // On day 3 this cancels reminders 1 and 3 and leaves 7 scheduled.
        for (int d : daysToShow)
            if (_currentDayApart >= d) {
                service.Cancel(d);
                TraceNotification(d, "cancel");
            }
    }
}

bool InitNotification::ScheduleReminders(const std::string& firstDay) {
    const std::optional<Engine::WallTime> first = Engine::WallTime::ParseIso(firstDay);
    if (!first) return false;
    const Engine::WallTime now = Engine::WallClock::Current().Now();
    bool all = true;
    for (size_t i = 0; i < daysToShow.size(); ++i) {
        const Engine::WallTime fire = first->PlusSeconds(daysToShow[i] * SECONDS_PER_DAY);
        ExtendLog::Log("Daily log: " + defaultText[i]);
        // The delay runs from the first day, not from now, and drops part seconds: with 250 ms
        // gone, the one-day reminder has 86399750 ms left and gets 86399 seconds.
        const double seconds = static_cast<double>((fire.UnixMillis - now.UnixMillis) / 1000);
        const bool ok = Service().Schedule(seconds, PRODUCT_NAME, defaultText[i], daysToShow[i]);
        if (ok) TraceNotification(daysToShow[i], "schedule");
        // A failure does not end the loop, so the remaining reminders are still tried; the false
        // result keeps the caller from storing the first day.
        all = all && ok;
    }
    return all;
}

void InitNotification::OnNotificationClicked() {
    // Only the save changes; _doneShow picks it up at the next launch.
    if (showOnce) GameSaver::SetInt(GameKey::KEY_DONE_NOTIFICATION, 1);
}

void InitNotification::OnFrame() {
    const double now = GetWorld().GetClock().UnscaledTime();
    if (now < _nextDelivery) return;
    _nextDelivery = now + DELIVERY_PERIOD;
    DeliverDue();
}

void InitNotification::DeliverDue() {
    for (const Engine::Notification& n : Service().TakeDue()) {
        TraceNotification(n.Id, "deliver");
        // Without an InformManager the reminder is still taken and traced, but no toast appears.
        if (Manager::InformManager::HasInstance())
            Manager::InformManager::Instance().CreateInform(Utilities::InformType::Information, n.Text);
    }
}

} // namespace Valdrin::ThirdSDK
