/*
 * Counts the rewarded videos watched today per placement, remembers when each shop item's last one
 * played, and answers from that whether another may play. Nothing is held in memory between calls:
 * each query loads the record from the save afresh, and Spend loads it, changes it and writes it
 * back, so a new day or a changed limit shows at the next call. Callers ask Allows first and call
 * Spend after the video; Spend itself does not check.
 */
#include "game/progression/video_allowance.hpp"

#include "engine/services/daily_rewards.hpp"
#include "engine/services/wall_clock.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/offer_sheet.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace Valdrin::Manager {

namespace {

using Data::VideoPlacement;

struct Record {
    int64_t Day = 0;
    std::array<int, Data::VIDEO_PLACEMENTS.size()> Used{};
    std::map<int, int64_t> ShopAt; // item number: unix milliseconds of its last video
};

int64_t Today() { return Engine::DailyRewardsCalendar::DayNumber(Engine::WallClock::Current().Now()); }

int Limit(VideoPlacement p) { return Data::Offers().Videos.DailyLimit[static_cast<size_t>(p)]; }

// The record of today: another day's counts are no longer owed; counts out of range are held in.
Record Load() {
    Record r;
    const auto j = Utilities::GameSaver::GetObject<nlohmann::json>(Utilities::GameKey::KEY_VIDEO_ALLOWANCE);
    // The object test comes first because value() throws on other JSON types. Any other day
    // number, earlier or later, gives an empty record, shop times included.
    if (!j.is_object() || j.value("day", int64_t{0}) != Today()) {
        r.Day = Today();
        return r;
    }
    r.Day = Today();
    const auto& used = j.contains("used") && j["used"].is_object() ? j["used"] : nlohmann::json::object();
    for (size_t i = 0; i < Data::VIDEO_PLACEMENTS.size(); ++i) {
        const std::string name(Data::VIDEO_PLACEMENTS[i]);
        const int stored = used.contains(name) && used[name].is_number_integer() ? used[name].get<int>() : 0;
        // With a limit of 5, a stored 9 becomes 5 and a stored -2 becomes 0, so lowering a limit
        // in the offers does not make Left negative.
        r.Used[i] = std::clamp(stored, 0, Limit(static_cast<VideoPlacement>(i)));
        if (stored != r.Used[i]) Logger::ExtendLog::Log("video_allowance: " + name + " held within the day's limit");
    }
    // JSON object keys are strings, so Save writes item numbers as text and they are parsed back
    // here; an entry whose time is not an integer is dropped.
    if (j.contains("shop_at") && j["shop_at"].is_object())
        for (const auto& [item, at] : j["shop_at"].items())
            if (at.is_number_integer()) r.ShopAt[std::atoi(item.c_str())] = at.get<int64_t>();
    return r;
}

// Counts are stored under placement names, not indexes, so reordering the enum and the name list
// together keeps old saves readable, while a renamed placement starts again at 0.
void Save(const Record& r) {
    nlohmann::json used = nlohmann::json::object(), shop = nlohmann::json::object();
    for (size_t i = 0; i < Data::VIDEO_PLACEMENTS.size(); ++i)
        used[std::string(Data::VIDEO_PLACEMENTS[i])] = r.Used[i];
    for (const auto& [item, at] : r.ShopAt)
        shop[std::to_string(item)] = at;
    Utilities::GameSaver::SetObject(Utilities::GameKey::KEY_VIDEO_ALLOWANCE,
                                    nlohmann::json{{"day", r.Day}, {"used", used}, {"shop_at", shop}});
}

} // namespace

const char* VideoAllowance::REFUSED_TEXT = "No more videos here today.";

int VideoAllowance::Left(VideoPlacement p) {
    return Limit(p) - Load().Used[static_cast<size_t>(p)];
}

int VideoAllowance::CoolDownLeft(int shopItem) {
    const Record r = Load();
    const auto it = r.ShopAt.find(shopItem);
    if (it == r.ShopAt.end()) return 0;
    // Stored times are milliseconds, the wait is seconds. With a wait of 300, a video 120 seconds
    // ago leaves 180, one 400 seconds ago leaves 0, and a stored time 50 seconds ahead of the
    // clock gives 350, held to 300.
    const int64_t since = (Engine::WallClock::Current().Now().UnixMillis - it->second) / 1000;
    const int64_t wait = Data::Offers().Videos.ShopCoolDownSeconds;
    // A clock set back does not hold an item for longer than one cool-down.
    return static_cast<int>(std::clamp<int64_t>(wait - since, 0, wait));
}

bool VideoAllowance::Allows(VideoPlacement p, int shopItem) {
    // A negative item number means no shop item, so the day's count alone decides.
    return Left(p) > 0 && (shopItem < 0 || CoolDownLeft(shopItem) == 0);
}

void VideoAllowance::Spend(VideoPlacement p, int shopItem) {
    Record r = Load();
    auto& used = r.Used[static_cast<size_t>(p)];
    used = std::min(used + 1, Limit(p));
    if (shopItem >= 0) r.ShopAt[shopItem] = Engine::WallClock::Current().Now().UnixMillis;
    Save(r);
}

std::string VideoAllowance::ButtonText(VideoPlacement p, int shopItem) {
    const int left = Left(p);
    if (left <= 0) return "No videos left today";
    // Rounds up to whole minutes: 60 seconds reads as 1 min and 61 as 2, so a waiting item does
    // not show 0.
    if (const int wait = shopItem >= 0 ? CoolDownLeft(shopItem) : 0; wait > 0)
        return "Video in " + std::to_string((wait + 59) / 60) + " min";
    return "Watch video (" + std::to_string(left) + " left)";
}

std::string VideoAllowance::LeftToday(VideoPlacement p) {
    const int left = Left(p);
    return left > 0 ? std::to_string(left) + " left today" : "none left today";
}

} // namespace Valdrin::Manager
