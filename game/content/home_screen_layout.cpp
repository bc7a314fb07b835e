#include "game/content/home_screen_layout.hpp"

#include "engine/render/animation.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/tap_area.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "game/content/achievements_layout.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/content/animations.hpp"
#include "game/content/daily_rewards_layout.hpp"
#include "game/content/arena.hpp"
#include "game/content/fighter_rig.hpp"
#include "game/content/gear_templates.hpp"
#include "game/content/inventory_layout.hpp"
#include "game/content/layouts.hpp"
#include "game/content/settings_layout.hpp"
#include "game/content/shop_layout.hpp"
#include "game/content/ui_build.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/screens/inventory_slide.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/popup_stack.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/screens/ui_manager.hpp"

#include <functional>

namespace Valdrin::Content {

using Engine::Button;
using Engine::Color;
using Engine::Label;
using Engine::Panel;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::World;

namespace {

const char* const SCREEN = "home";

// A popup: a dimming backdrop that swallows taps, a rounded window with a title, a line of body
// text and a close button. Hidden until opened.
UI::Popup* AddPopup(World& w, SceneObject* canvas, const char* name, const char* title, const char* body,
                    std::function<void()> onClose) {
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    const PopupFrame frame =
        AddPopupFrame(w, canvas, name, title, L["Popup.Backdrop"], L["Popup.Window"], L["Popup.Title"]);
    SceneObject* window = frame.Window;
    Label* line = AddText(w, window, "Body", body, L["Popup.Body"]);
    line->Bold = false;
    line->Wrap = true;

    AddButton(w, window, "Close", "Close", L["Popup.Close"], std::move(onClose));
    return MakePopup(frame);
}

} // namespace

const Engine::ScreenSpec& HomeScreenSpec() {
    // Widgets keep to the corners and edges, and the whole screen fits in 1920 x 860 reference
    // units, so a 4:3 screen (taller reference area) and a 20:9 one (shorter or wider, depending
    // on the scaler's match) only change the space between them.
    static const std::vector<std::string> PANEL{"position", "size", "color", "corner"};
    static const std::vector<std::string> TEXT{"position", "size", "color", "text_size"};
    static const std::vector<std::string> BUTTON{"position", "size", "color", "text_size"};
    static const Engine::ScreenSpec spec{
        SCREEN,
        {
            {"Gold", PANEL},
            {"Gold.Coin", {"position", "size", "color", "edge", "corner"}},
            {"Gold.Value", TEXT},
            {"Level", {"position", "size", "color", "corner", "text_size", "text_color"}},
            {"SettingsButton", BUTTON},
            {"AchievementButton", BUTTON},
            {"ShopButton", BUTTON},
            {"DailyButton", BUTTON},
            {"Logo", PANEL},
            {"Logo.Name", TEXT},
            {"Logo.Motto", TEXT},
            {"PlayButton", BUTTON},
            {"InventoryButton", BUTTON},
            {"MoreGoldButton", BUTTON},
            // Slides between hidden_x and shown_x, from `top` to `bottom` units above the bottom edge.
            {"Inventory", {"width", "top", "bottom", "hidden_x", "shown_x", "color", "corner"}},
            {"Inventory.Title", TEXT},
            {"Inventory.Close", BUTTON},
            // World x of the home figure at rest and while the inventory is open (the view is at
            // least 48 units wide).
            {"HomePlayer", {"x", "open_x"}},
            {"Popup.Backdrop", {"color"}},
            {"Popup.Window", PANEL},
            {"Popup.Title", TEXT},
            {"Popup.Body", TEXT},
            {"Popup.Close", BUTTON},
        }};
    return spec;
}

void BuildHomeScreen(World& w) {
    const Engine::Palette& pal = Engine::Palette::Default();
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    w.CreateObject("ScreenTransition")->AddComponent<UI::ScreenTransition>();
    w.CreateObject("PopupStack")->AddComponent<UI::PopupStack>();

    SceneObject* canvas = w.CreateObject("HomeCanvas");
    canvas->AddComponent<Engine::UiCanvas>();
    auto* ui = canvas->AddComponent<UI::UIManager>();
    // Buttons reach the manager through a handle: a click after it is gone does nothing.
    Engine::Ref<UI::UIManager> home = ui;
    auto call = [home](void (UI::UIManager::*method)()) {
        return [home, method] {
            if (home) (home.Get()->*method)();
        };
    };

    // Gold, top left: a coin and the counter on a dark pill.
    SceneObject* goldBar = w.CreateObject("Gold", canvas);
    Rect(goldBar, L["Gold"]);
    AddPanel(goldBar, L["Gold"]);
    SceneObject* coin = w.CreateObject("Coin", goldBar);
    Rect(coin, L["Gold.Coin"]);
    AddPanel(coin, L["Gold.Coin"])->Shadow = false;
    ui->goldCoinTrans = coin->GetComponent<RectTransform>();
    Label* gold = AddText(w, goldBar, "Value", "0", L["Gold.Value"]);
    gold->Align = Engine::TextAlign::Left;
    ui->goldText = gold;

    // Level, under the gold.
    SceneObject* levelBar = w.CreateObject("Level", canvas);
    Rect(levelBar, L["Level"]);
    AddPanel(levelBar, L["Level"]);
    ui->levelText = AddLabel(w, levelBar, "Text", "LEVEL: 1", L["Level"].TextSize, *L["Level"].TextTint);

    // Menu buttons, top right.
    AddButton(w, canvas, "SettingsButton", "Settings", L["SettingsButton"],
              call(&UI::UIManager::OpenSettings));
    Button* achievementButton = AddButton(w, canvas, "AchievementButton", "Achievements",
                                          L["AchievementButton"], call(&UI::UIManager::OpenAchievement));
    AddButton(w, canvas, "ShopButton", "Shop", L["ShopButton"], call(&UI::UIManager::OpenShop));
    Button* dailyButton =
        AddButton(w, canvas, "DailyButton", "Daily", L["DailyButton"], call(&UI::UIManager::OpenDailyRewards));

    // The logo, left of centre; it swaps to the right while the inventory covers the left.
    SceneObject* logo = w.CreateObject("Logo", canvas);
    ui->logoTrans = Rect(logo, L["Logo"]);
    AddPanel(logo, L["Logo"]);
    AddText(w, logo, "Name", "VALDRIN", L["Logo.Name"]);
    AddText(w, logo, "Motto", "Aim. Throw. Conquer.", L["Logo.Motto"])->Bold = false;

    // Play, bottom right, the largest thing on the screen.
    AddButton(w, canvas, "PlayButton", "PLAY", L["PlayButton"], call(&UI::UIManager::OnPlay));
    // Inventory, bottom left; the sheet it opens covers it.
    Button* inventoryButton = AddButton(w, canvas, "InventoryButton", "Inventory", L["InventoryButton"],
                                        call(&UI::UIManager::OnInventoryOpen));
    ui->inventoryButtonTrans = inventoryButton->GetComponent<RectTransform>();

    // More gold: parked past the right edge, slides in while the inventory is open.
    Button* more =
        AddButton(w, canvas, "MoreGoldButton", "+ Gold", L["MoreGoldButton"], call(&UI::UIManager::OpenShop));
    ui->moreGoldBtnTrans = more->GetComponent<RectTransform>();
    more->Object().SetActive(false);

    // The inventory sheet: parked past the left edge, slides in over the left side, from under
    // the level label to the bottom margin whatever the screen's height.
    const Engine::WidgetLayout& sheetLayout = L["Inventory"];
    const float top = sheetLayout.Value("top"), bottom = sheetLayout.Value("bottom");
    SceneObject* inventory = w.CreateObject("Inventory", canvas);
    auto* sheetRect = inventory->AddComponent<RectTransform>();
    sheetRect->AnchorMin = {0, 0};
    sheetRect->AnchorMax = {0, 1};
    sheetRect->Pivot = {0, 0.5f};
    sheetRect->AnchoredPosition = {sheetLayout.Value("hidden_x"), (top - bottom) / 2};
    sheetRect->SizeDelta = {sheetLayout.Value("width"), -(top + bottom)};
    AddPanel(inventory, sheetLayout);
    inventory->AddComponent<Engine::TapArea>();
    AddText(w, inventory, "Title", "INVENTORY", L["Inventory.Title"]);
    AddButton(w, inventory, "Close", "Close", L["Inventory.Close"], call(&UI::UIManager::OnInventoryClose));
    auto* slide = inventory->AddComponent<UI::InventorySlide>();
    slide->HiddenX = sheetLayout.Value("hidden_x");
    slide->ShownX = sheetLayout.Value("shown_x");
    ui->inventory = slide;
    inventory->SetActive(false);

    // The player's fighter on the ground under the logo; it steps right, between the inventory
    // sheet and the play button, while the sheet is open.
    SceneObject* figure = w.CreateObject("HomePlayer");
    figure->GetTransform().SetPosition({L["HomePlayer"].Value("x"), Arena::GROUND_Y});
    FighterStyle style{
        pal.Skin, pal.PlayerCloth, pal.PlayerClothDark, pal.Gold, Color{58, 42, 34}, pal.Outline, 1, 1.5f};
    const FighterRig rig = BuildFighter(*figure, style);
    figure->AddComponent<Engine::Animator>(PlayerAnimations());
    // It holds and wears what is equipped, as the fighter in the arena does.
    auto* gear = figure->AddComponent<Role::PlayerEquipment>();
    gear->_stuffData = GearTemplates();
    gear->_projectileData = PlayerProjectiles();
    gear->WeaponTrans = rig.Hand;
    gear->HelmetTrans = rig.HelmetHolder;
    gear->SheildTrans = rig.ShieldHolder;
    SceneObject* destination = w.CreateObject("HomePlayerDestination");
    destination->GetTransform().SetPosition({L["HomePlayer"].Value("open_x"), Arena::GROUND_Y});
    ui->player = figure;
    ui->playerDestination = destination;

    BuildInventory(w, {.Sheet = inventory,
                       .Canvas = canvas,
                       .InventoryButton = &inventoryButton->Object(),
                       .Figure = gear});

    // Popups last, so they draw over everything else.
    auto close = call(&UI::UIManager::ClosePopUp);
    ui->SettingsPopUp = BuildSettingsPopup(w, canvas, SETTINGS_POPUP_NAME);
    ui->AchievementPopUp = BuildAchievementsPopup(w, canvas, &achievementButton->Object(), close);
    ui->ShopPopUp = BuildShopPopup(w, canvas, close);
    ui->DailyRewardsPopUp = BuildDailyRewardsPopup(w, canvas, &dailyButton->Object());
    AddPopup(w, canvas, Utilities::GameConst::POP_UP_NOT_ENOUGHT_GOLD, "Not enough gold",
             "Win more fights, or visit the shop, to gather the gold for it.", close);
}

} // namespace Valdrin::Content
