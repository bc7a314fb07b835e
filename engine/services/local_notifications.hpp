#pragma once

#include "engine/services/wall_clock.hpp"

#include <functional>
#include <string>
#include <vector>

namespace Engine {

class SaveStore;

struct Notification {
    int Id = 0;
    std::string Title;
    std::string Text;
    int64_t FireUnixMillis = 0;
};

// Reminders the device shows at a set time. A later schedule with the same id replaces the
// earlier one.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual bool Initialize() = 0;
    virtual bool Schedule(double secondsFromNow, const std::string& title, const std::string& text,
                          int id) = 0;
    virtual void Cancel(int id) = 0;
    virtual std::vector<Notification> Pending() const = 0;
    // Removes and returns those whose time has come, earliest first.
    virtual std::vector<Notification> TakeDue() = 0;

    // The service given to Use, or none (the game then makes its own over its save).
    static LocalNotifications* Current();
    static void Use(LocalNotifications* service);
};

// Notifications kept in a save store under one key and delivered while the game runs, timed by
// the wall clock.
class StoredNotifications : public LocalNotifications {
public:
    static constexpr const char* KEY = "local_notifications";

    explicit StoredNotifications(std::function<SaveStore&()> store) : _store(std::move(store)) {}

    bool Initialize() override { return true; }
    bool Schedule(double secondsFromNow, const std::string& title, const std::string& text, int id) override;
    void Cancel(int id) override;
    std::vector<Notification> Pending() const override;
    std::vector<Notification> TakeDue() override;

private:
    bool Write(const std::vector<Notification>& list);

    std::function<SaveStore&()> _store;
    // TakeDue runs every second: while the record reads as it did when it was last parsed, the
    // earliest time in it answers without parsing (or allocating) again.
    std::string _read;
    std::string _parsed;
    bool _parsedValid = false;
    int64_t _earliest = 0;
};

} // namespace Engine
