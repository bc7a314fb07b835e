#include "game/content/home_screen_layout.hpp"

#include "engine/render/animation.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/tap_area.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "game/content/animations.hpp"
#include "game/content/arena.hpp"
#include "game/content/fighter_rig.hpp"
#include "game/foundation/game_const.hpp"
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
using Engine::Vec2;
using Engine::World;

namespace {

// Reference units of the 1920 x 1080 canvas. Widgets keep to the corners and edges, and the whole
// screen fits in 1920 x 860, so a 4:3 screen (taller reference area) and a 20:9 one (shorter or
// wider, depending on the scaler's match) only change the space between them.
constexpr float MARGIN = 40;
constexpr float BAR_HEIGHT = 104;
constexpr float MENU_BUTTON_HEIGHT = 104;
constexpr float SHEET_TOP = 270;
// World x of the home figure at rest and while the inventory is open (the view is at least 48
// units wide).
constexpr float FIGURE_X = -6;
constexpr float FIGURE_OPEN_X = 6;
constexpr int TEXT_SIZE = 40;
constexpr int TITLE_SIZE = 52;

RectTransform* Rect(SceneObject* o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    auto* rt = o->AddComponent<RectTransform>();
    rt->AnchorMin = rt->AnchorMax = anchor;
    rt->Pivot = pivot;
    rt->AnchoredPosition = position;
    rt->SizeDelta = size;
    return rt;
}

Label* AddLabel(World& w, SceneObject* parent, const char* name, const std::string& text, int size, Color tint) {
    SceneObject* o = w.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    auto* label = o->AddComponent<Label>();
    label->Text = text;
    label->SizePx = size;
    label->Tint = tint;
    label->Bold = true;
    return label;
}

Panel* AddPanel(SceneObject* o, Color fill, float corner) {
    auto* panel = o->AddComponent<Panel>();
    panel->Fill = fill;
    panel->Edge = Engine::Palette::Default().UiPanelEdge;
    panel->CornerRadius = corner;
    return panel;
}

Button* AddButton(World& w, SceneObject* parent, const char* name, const char* text, Vec2 anchor, Vec2 pivot,
                  Vec2 position, Vec2 size, std::function<void()> onClick, Color face, int textSize = TEXT_SIZE) {
    SceneObject* o = w.CreateObject(name, parent);
    Rect(o, anchor, pivot, position, size);
    auto* button = o->AddComponent<Button>();
    button->Normal = face;
    button->Pressed = face.Darker(0.15f);
    button->CornerRadius = size.y * 0.3f;
    button->OnClick.Subscribe(button, std::move(onClick));
    AddLabel(w, o, "Text", text, textSize, Engine::Palette::Default().TextLight);
    return button;
}

// A popup: a dimming backdrop that swallows taps, a rounded window with a title, a line of body
// text and a close button. Hidden until opened.
UI::Popup* AddPopup(World& w, SceneObject* canvas, const char* name, const char* title, const char* body,
                    std::function<void()> onClose) {
    const Engine::Palette& pal = Engine::Palette::Default();
    SceneObject* root = w.CreateObject(name, canvas);
    root->AddComponent<RectTransform>()->Stretch();
    Panel* backdrop = AddPanel(root, Color{10, 8, 16, 150}, 0);
    backdrop->Shadow = false;
    backdrop->EdgeWidth = 0;
    root->AddComponent<Engine::TapArea>();

    SceneObject* window = w.CreateObject("Window", root);
    Rect(window, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 600});
    Panel* frame = AddPanel(window, pal.UiPanel.WithAlpha(255), 36);
    frame->EdgeWidth = 4;

    SceneObject* head = w.CreateObject("Title", window);
    Rect(head, {0.5f, 0}, {0.5f, 0}, {0, 36}, {800, 90});
    AddLabel(w, head, "Text", title, TITLE_SIZE, pal.TextLight);

    SceneObject* text = w.CreateObject("Body", window);
    Rect(text, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {760, 200});
    Label* line = AddLabel(w, text, "Text", body, TEXT_SIZE - 4, pal.TextLight.Darker(0.15f));
    line->Bold = false;
    line->Wrap = true;

    AddButton(w, window, "Close", "Close", {0.5f, 1}, {0.5f, 1}, {0, -40}, {320, 110}, std::move(onClose), pal.Alert);

    auto* popup = root->AddComponent<UI::Popup>();
    popup->Body = frame;
    popup->Backdrop = backdrop;
    root->SetActive(false);
    return popup;
}

} // namespace

void BuildHomeScreen(World& w) {
    const Engine::Palette& pal = Engine::Palette::Default();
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
    Rect(goldBar, {0, 0}, {0, 0}, {MARGIN, MARGIN}, {330, BAR_HEIGHT});
    AddPanel(goldBar, pal.UiPanel, BAR_HEIGHT / 2);
    SceneObject* coin = w.CreateObject("Coin", goldBar);
    Rect(coin, {0, 0.5f}, {0, 0.5f}, {20, 0}, {64, 64});
    Panel* coinFace = AddPanel(coin, pal.Gold, 32);
    coinFace->Edge = pal.Gold.Darker(0.35f);
    coinFace->Shadow = false;
    SceneObject* goldValue = w.CreateObject("Value", goldBar);
    Rect(goldValue, {0, 0.5f}, {0, 0.5f}, {104, 0}, {206, BAR_HEIGHT});
    Label* gold = AddLabel(w, goldValue, "Text", "0", TEXT_SIZE + 4, pal.TextLight);
    gold->Align = Engine::TextAlign::Left;
    ui->goldText = gold;

    // Level, under the gold.
    SceneObject* levelBar = w.CreateObject("Level", canvas);
    Rect(levelBar, {0, 0}, {0, 0}, {MARGIN, MARGIN + BAR_HEIGHT + 20}, {330, 80});
    AddPanel(levelBar, pal.UiPanel.WithAlpha(220), 40);
    ui->levelText = AddLabel(w, levelBar, "Text", "LEVEL: 1", TEXT_SIZE - 4, pal.Gold);

    // Menu buttons, top right.
    const Vec2 right{1, 0};
    const Vec2 rightPivot{1, 0};
    AddButton(w, canvas, "SettingsButton", "Settings", right, rightPivot, {-MARGIN, MARGIN}, {250, MENU_BUTTON_HEIGHT},
              call(&UI::UIManager::OpenSettings), pal.UiPanelEdge);
    AddButton(w, canvas, "AchievementButton", "Achievements", right, rightPivot, {-MARGIN - 250 - 24, MARGIN},
              {340, MENU_BUTTON_HEIGHT}, call(&UI::UIManager::OpenAchievement), pal.UiPanelEdge);
    AddButton(w, canvas, "ShopButton", "Shop", right, rightPivot, {-MARGIN - 250 - 24 - 340 - 24, MARGIN},
              {220, MENU_BUTTON_HEIGHT}, call(&UI::UIManager::OpenShop), pal.Success);

    // The logo, left of centre; it swaps to the right while the inventory covers the left.
    SceneObject* logo = w.CreateObject("Logo", canvas);
    ui->logoTrans = Rect(logo, {0.5f, 0.4f}, {0.5f, 0.5f}, {-420, 0}, {760, 200});
    AddPanel(logo, pal.UiPanel.WithAlpha(200), 48);
    SceneObject* name = w.CreateObject("Name", logo);
    Rect(name, {0.5f, 0}, {0.5f, 0}, {0, 16}, {700, 110});
    AddLabel(w, name, "Text", "VALDRIN", 100, pal.Gold);
    SceneObject* motto = w.CreateObject("Motto", logo);
    Rect(motto, {0.5f, 1}, {0.5f, 1}, {0, -18}, {700, 56});
    AddLabel(w, motto, "Text", "Aim. Throw. Conquer.", TEXT_SIZE - 6, pal.TextLight)->Bold = false;

    // Play, bottom right, the largest thing on the screen.
    AddButton(w, canvas, "PlayButton", "PLAY", {1, 1}, {1, 1}, {-MARGIN - 20, -MARGIN - 20}, {440, 160},
              call(&UI::UIManager::OnPlay), pal.Accent, 72);
    // Inventory, bottom left; the sheet it opens covers it.
    AddButton(w, canvas, "InventoryButton", "Inventory", {0, 1}, {0, 1}, {MARGIN, -MARGIN}, {340, 130},
              call(&UI::UIManager::OnInventoryOpen), pal.UiPanelEdge, TEXT_SIZE + 4);

    // More gold: parked past the right edge, slides in while the inventory is open.
    Button* more = AddButton(w, canvas, "MoreGoldButton", "+ Gold", {1, 0.62f}, {0.5f, 0.5f}, {260, 0}, {300, 120},
                             call(&UI::UIManager::OpenShop), pal.Gold.Darker(0.1f), TEXT_SIZE + 4);
    ui->moreGoldBtnTrans = more->GetComponent<RectTransform>();
    more->Object().SetActive(false);

    // The inventory sheet: parked past the left edge, slides in over the left side, from under
    // the level label to the bottom margin whatever the screen's height.
    SceneObject* inventory = w.CreateObject("Inventory", canvas);
    auto* sheetRect = inventory->AddComponent<RectTransform>();
    sheetRect->AnchorMin = {0, 0};
    sheetRect->AnchorMax = {0, 1};
    sheetRect->Pivot = {0, 0.5f};
    sheetRect->AnchoredPosition = {-980, (SHEET_TOP - MARGIN) / 2};
    sheetRect->SizeDelta = {900, -(SHEET_TOP + MARGIN)};
    Panel* sheet = AddPanel(inventory, pal.UiPanel.WithAlpha(255), 36);
    sheet->EdgeWidth = 4;
    inventory->AddComponent<Engine::TapArea>();
    SceneObject* invTitle = w.CreateObject("Title", inventory);
    Rect(invTitle, {0.5f, 0}, {0.5f, 0}, {0, 30}, {800, 90});
    AddLabel(w, invTitle, "Text", "INVENTORY", TITLE_SIZE, pal.TextLight);
    SceneObject* invBody = w.CreateObject("Empty", inventory);
    Rect(invBody, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {760, 200});
    Label* empty = AddLabel(w, invBody, "Text", "Your weapons, helmets and shields will be kept here.", TEXT_SIZE - 4,
                            pal.TextLight.Darker(0.15f));
    empty->Wrap = true;
    empty->Bold = false;
    AddButton(w, inventory, "Close", "Close", {1, 1}, {1, 1}, {-40, -36}, {300, 110},
              call(&UI::UIManager::OnInventoryClose), pal.Alert);
    auto* slide = inventory->AddComponent<UI::InventorySlide>();
    slide->HiddenX = -980;
    slide->ShownX = MARGIN;
    ui->inventory = slide;
    inventory->SetActive(false);

    // The player's fighter on the ground under the logo; it steps right, between the inventory
    // sheet and the play button, while the sheet is open.
    SceneObject* figure = w.CreateObject("HomePlayer");
    figure->GetTransform().SetPosition({FIGURE_X, Arena::GROUND_Y});
    FighterStyle style{pal.Skin,        pal.PlayerCloth, pal.PlayerClothDark, pal.Gold, Color{58, 42, 34},
                       pal.Outline, 1, 1.5f};
    BuildFighter(*figure, style);
    figure->AddComponent<Engine::Animator>(PlayerAnimations());
    SceneObject* destination = w.CreateObject("HomePlayerDestination");
    destination->GetTransform().SetPosition({FIGURE_OPEN_X, Arena::GROUND_Y});
    ui->player = figure;
    ui->playerDestination = destination;

    // Popups last, so they draw over everything else.
    auto close = call(&UI::UIManager::ClosePopUp);
    ui->SettingsPopUp = AddPopup(w, canvas, SETTINGS_POPUP_NAME, "Settings", "Music, sound and vibration switches.", close);
    ui->AchievementPopUp = AddPopup(w, canvas, Utilities::GameConst::POP_UP_ACHIEVEMENT, "Achievements",
                                    "Your feats and their rewards.", close);
    ui->ShopPopUp = AddPopup(w, canvas, Utilities::GameConst::POP_UP_SHOP, "Shop", "Gold, crafts and bundles.", close);
}

} // namespace Valdrin::Content
