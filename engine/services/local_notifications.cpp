/*
 * Keeps reminders as a JSON array in one save record and hands them out once their time has come.
 * Schedule and Cancel read the whole list, change it and write it back; TakeDue does so only when
 * something is due. Entries that Pending drops as damaged vanish from the record at the next
 * write. Current() has no fallback object, so callers must expect null.
 */
#include "engine/services/local_notifications.hpp"

#include "engine/storage/save_store.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace Engine {

namespace {

LocalNotifications* g_service = nullptr;

} // namespace

LocalNotifications* LocalNotifications::Current() {
    return g_service;
}
void LocalNotifications::Use(LocalNotifications* service) {
    g_service = service;
}

std::vector<Notification> StoredNotifications::Pending() const {
    std::vector<Notification> list;
    const auto text = _store().GetRecord(KEY);
    if (!text) return list;
    // With exceptions turned off, text that does not parse gives a value that is not an array, and
    // so counts as an empty list.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_array()) return list;
    for (const auto& item : json) {
        // A damaged entry is dropped, never a reason to lose the others.
        if (!item.is_object() || !item.contains("id") || !item["id"].is_number_integer() ||
            !item.contains("at") || !item["at"].is_number_integer())
            continue;
        list.push_back({item["id"].get<int>(), item.value("title", std::string()),
                        item.value("text", std::string()), item["at"].get<int64_t>()});
    }
    return list;
}

bool StoredNotifications::Write(const std::vector<Notification>& list) {
    nlohmann::json json = nlohmann::json::array();
    for (const auto& n : list)
        json.push_back({{"id", n.Id}, {"title", n.Title}, {"text", n.Text}, {"at", n.FireUnixMillis}});
    // Invalid UTF-8 in a title or text is replaced, because dump would otherwise throw.
    return _store().SetRecord(KEY, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool StoredNotifications::Schedule(double secondsFromNow, const std::string& title, const std::string& text,
                                   int id) {
    auto list = Pending();
    // Removing the old entry first is what makes a repeated id replace rather than add.
    std::erase_if(list, [id](const Notification& n) { return n.Id == id; });
    list.push_back({id, title, text, WallClock::Current().Now().PlusSeconds(secondsFromNow).UnixMillis});
    return Write(list);
}

void StoredNotifications::Cancel(int id) {
    auto list = Pending();
    // An unknown id causes no write.
    if (std::erase_if(list, [id](const Notification& n) { return n.Id == id; }) > 0) Write(list);
}

std::vector<Notification> StoredNotifications::TakeDue() {
    const int64_t now = WallClock::Current().Now().UnixMillis;
    if (!_store().ReadRecord(KEY, _read)) return {};
    // Comparing the text itself notices changes made by Schedule, Cancel or anything else that
    // writes the record, so none of them has to reset the cache. An empty list leaves _earliest at
    // the largest int64_t, and the test below returns early.
    if (!_parsedValid || _read != _parsed) {
        _earliest = std::numeric_limits<int64_t>::max();
        for (const Notification& n : Pending())
            _earliest = std::min(_earliest, n.FireUnixMillis);
        _parsed = _read;
        _parsedValid = true;
    }
    if (_earliest > now) return {};
    auto list = Pending();
    std::vector<Notification> due;
    // One pass splits the list: due entries are copied out as they are erased. With now at 1000,
    // entries at 900 and 1000 are taken and one at 1001 stays.
    std::erase_if(list, [&](const Notification& n) {
        if (n.FireUnixMillis > now) return false;
        due.push_back(n);
        return true;
    });
    if (due.empty()) return due;
    Write(list);
    // The record keeps the order of scheduling, so the due entries still need sorting by time.
    std::sort(due.begin(), due.end(),
              [](const auto& a, const auto& b) { return a.FireUnixMillis < b.FireUnixMillis; });
    return due;
}

} // namespace Engine
