#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Valdrin::Data {

// Where a rewarded video can be watched; each has its own daily limit in the offers file.
enum class VideoPlacement { Shop, Revive, PowerUp, Chest, Unlock };
inline constexpr std::array<std::string_view, 5> VIDEO_PLACEMENTS{"shop", "revive", "power_up", "chest", "unlock"};

// What a rewarded video is worth and how many a day each placement gives (offers.json "videos").
struct VideoRules {
    // The one rule of a video's value: where a video stands in for gold, it stands for this much.
    int GoldPerVideo = 0;
    std::array<int, VIDEO_PLACEMENTS.size()> DailyLimit{};
    // Between two videos of the same gold-for-video shop item.
    int ShopCoolDownSeconds = 0;
};

} // namespace Valdrin::Data

namespace Valdrin::Manager {

// The videos still to be watched today, kept in the save (`video_allowance`: the local day, the
// count used per placement that day, and when each shop item's last video was watched). A new
// day on the wall clock starts every count again; values read back are held within the limits.
class VideoAllowance {
public:
    static int Left(Data::VideoPlacement placement);
    // Seconds until the shop item's next video; 0 when it may play now.
    static int CoolDownLeft(int shopItem);
    // Whether a video may play there now (with a shop item: its cool-down over too).
    static bool Allows(Data::VideoPlacement placement, int shopItem = -1);
    // A video watched to the end there.
    static void Spend(Data::VideoPlacement placement, int shopItem = -1);
    // What a video button says: "Watch video (3 left today)", or why it cannot play.
    static std::string ButtonText(Data::VideoPlacement placement, int shopItem = -1);
    // The count a button adds to its own caption: "3 left today", or "none left today".
    static std::string LeftToday(Data::VideoPlacement placement);
    // Told when a press finds none left: "No more videos here today".
    static const char* REFUSED_TEXT;
};

} // namespace Valdrin::Manager
