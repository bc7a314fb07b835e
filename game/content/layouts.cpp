/*
 * Gathers the specs of the screens and gives the builders the sheet they place widgets from. A
 * sheet set with UseLayouts wins; without one, the shipped file is loaded against the same specs
 * on first need and kept.
 */
#include "game/content/layouts.hpp"

#include "game/content/achievements_layout.hpp"
#include "game/content/aim_layout.hpp"
#include "game/content/daily_rewards_layout.hpp"
#include "game/content/feedback_templates.hpp"
#include "game/content/gameplay_hud_layout.hpp"
#include "game/content/home_screen_layout.hpp"
#include "game/content/house_ad_layout.hpp"
#include "game/content/inventory_layout.hpp"
#include "game/content/power_up_bar_layout.hpp"
#include "game/content/revive_layout.hpp"
#include "game/content/reward_layout.hpp"
#include "game/content/screen_sizing.hpp"
#include "game/content/settings_layout.hpp"
#include "game/content/shop_layout.hpp"
#include "game/foundation/shipped_data.hpp"

#include <filesystem>
#include <optional>
#include <vector>

namespace Valdrin::Content {

namespace {

// Not owned: whoever sets it must keep the sheet alive while screens may still read it. Null means
// the shipped file.
const Engine::LayoutSheet* g_sheet = nullptr;

} // namespace

std::span<const Engine::ScreenSpec> LayoutSpecs() {
    static const std::vector<Engine::ScreenSpec> specs{
        HomeScreenSpec(),     GameplayHudSpec(), InventoryScreenSpec(),    AchievementsScreenSpec(),
        SettingsScreenSpec(), ShopScreenSpec(),  DailyRewardsScreenSpec(), HouseAdSpec(),
        ReviveSpec(),         PowerUpBarSpec(),  RewardScreenSpec(),       InformScreenSpec(),
        AimSpec(),            ScreenSizingSpec()};
    return specs;
}

// The override is tested first, so the shipped file is not read as long as a sheet is set.
const Engine::LayoutSheet& Layouts() {
    if (g_sheet) return *g_sheet;
    static const std::optional<Engine::LayoutSheet> shipped = Utilities::ShippedOrStop(
        Engine::LayoutSheet::LoadFile(std::filesystem::path(VALDRIN_DATA_DIR) / LAYOUTS_FILE, LayoutSpecs()),
        &Engine::LayoutLoadResult::Sheet);
    return *shipped;
}

// Passing null goes back to the shipped file. References already taken from Layouts() still point
// at the earlier sheet.
void UseLayouts(const Engine::LayoutSheet* sheet) {
    g_sheet = sheet;
}

} // namespace Valdrin::Content
