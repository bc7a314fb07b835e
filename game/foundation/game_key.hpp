#pragma once

#include <string>
#include <string_view>

namespace Valdrin::Utilities {

// Keys of the save store. They address data already on players' devices: never change one.
// A key with {0} is a pattern filled with the decimal id of the item.
struct GameKey {
    static constexpr const char* KEY_LEVEL = "level_key";
    static constexpr const char* KEY_CURRENT_WEAPON_ID = "weapon_id";
    static constexpr const char* KEY_CURRENT_HELMET_ID = "helmet_id";
    static constexpr const char* KEY_CURRENT_SHIELD_ID = "shield_id";
    static constexpr const char* KEY_PREFIX_WEAPON = "weapon_{0}";
    static constexpr const char* KEY_PREFIX_HELMET = "helmet_{0}";
    static constexpr const char* KEY_PREFIX_SHIELD = "shield_{0}";
    static constexpr const char* KEY_POWERUP = "powerup_{0}";
    static constexpr const char* KEY_PREFIX_ACHIEVEMENT = "achievement_{0}";
    static constexpr const char* KEY_NUMBER_KILLED_ENEMY = "no_killed_enemy";
    static constexpr const char* KEY_NUMBER_HEADSHOT = "no_headshot";
    static constexpr const char* KEY_HIGH_SCORE = "high_score";
    static constexpr const char* KEY_GOLD = "gold";
    static constexpr const char* KEY_PLAYED_TIMES = "played_times";
    static constexpr const char* KEY_BACKGROUND_MUSIC = "bgm_settings";
    static constexpr const char* KEY_SOUND_EFFECT = "sfx_settings";
    static constexpr const char* KEY_VIBRATE = "vibrate_settings";
    static constexpr const char* KEY_FIRST_DAY_OPEN = "first_day";
    static constexpr const char* KEY_DONE_NOTIFICATION = "done_notify";
    // The mystery chests earned and not yet fully opened, oldest first.
    static constexpr const char* KEY_MYSTERY_CHESTS = "mystery_chests";
    static constexpr const char* KEY_VIDEO_ALLOWANCE = "video_allowance";
    // 1 once the first fight's throw hint was followed.
    static constexpr const char* KEY_THROW_HINT = "throw_hint";

    // Format(KEY_PREFIX_WEAPON, 10) is "weapon_10".
    static std::string Format(std::string_view pattern, int id);
};

} // namespace Valdrin::Utilities
