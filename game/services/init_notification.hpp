#pragma once

#include "engine/services/local_notifications.hpp"
#include "game/foundation/singleton.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Valdrin::ThirdSDK {

// Reminders to come back: at the very first launch three are scheduled, 1, 3 and 7 days ahead;
// later launches cancel those whose day has come, and once more than the last day has passed
// nothing is touched again. A reminder that falls due while the game runs shows as a toast.
class InitNotification : public Utilities::PersistentSingleton<InitNotification> {
public:
    static constexpr float DELIVERY_PERIOD = 1.0f; // seconds of real time between looks
    static constexpr const char* PRODUCT_NAME = "Valdrin";

    bool showOnce = true;
    std::vector<int> daysToShow{1, 3, 7};
    std::vector<std::string> defaultText{
        "One day apart, let's shoot 'em all and receive gifts!",
        "It has been a while since your last game. Time to shoot enemy!",
        "Long time no see, let's play!",
    };

    int CurrentDayApart() const { return _currentDayApart; }
    bool DoneShow() const { return _doneShow; }
    // The player opened the game from a reminder.
    void OnNotificationClicked();
    // Shows the reminders that have come due; runs every DELIVERY_PERIOD.
    void DeliverDue();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Engine::LocalNotifications& Service();
    bool ListsAreValid() const;
    bool ScheduleReminders(const std::string& firstDay);

    bool _createFirst = false;
    bool _doneShow = false;
    int _currentDayApart = 0;
    double _nextDelivery = 0;
    std::unique_ptr<Engine::StoredNotifications> _stored;
};

} // namespace Valdrin::ThirdSDK
