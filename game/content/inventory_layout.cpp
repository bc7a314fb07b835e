/*
 * Fills the sliding sheet with three tabs of item cards and adds an upgrade popup and one detail
 * popup per item kind to the home canvas. BuildInventory drives the work: for each tab it makes a
 * button, a scrolling strip and a card per id, and records them in the InventoryUI component,
 * while the notification dots go to an InventoryChecker. Buttons reach their components through
 * guarded handles. Widgets are placed by the "inventory" screen of the layout file, except the
 * popups' backdrop, which borrows the home screen's entry.
 */
#include "game/content/inventory_layout.hpp"

#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/shape_picture.hpp"
#include "engine/ui/tap_area.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/content/item_pictures.hpp"
#include "game/content/layouts.hpp"
#include "game/content/ui_build.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/screens/inventory_ui.hpp"
#include "game/screens/item_card.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/stuff_info.hpp"
#include "game/screens/upgrade_weapon_ui.hpp"

#include <array>
#include <string>

namespace Valdrin::Content {

using Engine::Button;
using Engine::Label;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::WidgetLayout;
using Engine::World;
namespace GameConst = Utilities::GameConst;
using Utilities::StuffType;

namespace {

const char* const SCREEN = "inventory";

// Looked up anew on each call, so it follows whichever sheet Layouts() gives at that moment.
const Engine::ScreenLayout& L() {
    return Layouts().Screen(SCREEN);
}

// A handle-guarded call of a component's method, for button bindings.
template <class T> std::function<void()> Call(T* target, void (T::*method)()) {
    // The binding keeps a handle instead of the raw pointer, because a button may outlive its
    // target; a click after the target is gone then does nothing.
    Engine::Ref<T> ref = target;
    return [ref, method] {
        if (ref) (ref.Get()->*method)();
    };
}

// A badge that says the item is not owned yet.
SceneObject* AddLock(World& w, SceneObject* parent, const WidgetLayout& layout) {
    SceneObject* lock = w.CreateObject("Lock", parent);
    Rect(lock, layout);
    AddPanel(lock, layout)->Shadow = false;
    // An entry without a text colour falls back to the palette's light text.
    AddLabel(w, lock, "Text", "LOCKED", layout.TextSize,
             layout.TextTint.value_or(Engine::Palette::Default().TextLight));
    return lock;
}

// The picture stretches with its parent, so its size is set by the parent's layout entry. It is
// returned without shapes: the caller or the screen that owns it has to supply them. Weapons alone
// are turned, by the same angle the reward pictures use.
Engine::ShapePicture* AddPicture(World& w, SceneObject* parent, StuffType kind) {
    SceneObject* o = w.CreateObject("Picture", parent);
    o->AddComponent<RectTransform>()->Stretch(6);
    auto* picture = o->AddComponent<Engine::ShapePicture>();
    if (kind == StuffType::Weapon) picture->Rotation = WEAPON_PICTURE_ANGLE;
    return picture;
}

// Finds the caption by searching the button's object and its children for a Label. A second label
// put on the same button could be found in its place.
Label* ButtonLabel(Button* button) {
    return button->Object().GetComponentInChildren<Label>();
}

// `id` says which item the card stands for and names its object, while `index` only sets its place
// in the strip. BuildInventory passes the same number for both. The texts are left empty or
// provisional here, and the card keeps the labels so that it can fill them in.
UI::ItemCard* AddCard(World& w, SceneObject* row, StuffType kind, int id, int index,
                      const std::vector<Engine::PictureShape>& picture) {
    const WidgetLayout& cardLayout = L()["Card"];
    SceneObject* root = AddStripCard(w, row, "Card" + std::to_string(id), cardLayout, index);
    auto* card = root->AddComponent<UI::ItemCard>();
    card->Kind = kind;
    card->_id = id;

    // The picture area is itself a button that opens the item's details. The artwork and the lock
    // are its children, so both sit on the picture and move with it.
    Button* info =
        AddButton(w, root, "Info", "", L()["Card.Picture"], Call(card, &UI::ItemCard::OnClickSelfInfo));
    info->Lip = 0;
    card->artwork = AddPicture(w, &info->Object(), kind);
    card->artwork->Shapes = picture;
    card->lockIcon = AddLock(w, &info->Object(), L()["Card.Lock"]);
    card->nameText = AddText(w, root, "Name", "", L()["Card.Name"]);
    Label* strength = AddText(w, root, "Strength", "", L()["Card.Strength"]);
    strength->Bold = false;
    card->StrengthText = strength;

    card->goldUnlock =
        AddButton(w, root, "Gold", "0", L()["Card.Gold"], Call(card, &UI::ItemCard::UnlockByGold));
    card->numberOfGoldToUnlock = ButtonLabel(card->goldUnlock.Get());
    // A helmet shows a condition line where the other kinds have a video button. So adsUnlock and
    // currentAdsNumber are not set for a helmet, nor conditionText for a weapon or shield; code
    // that handles cards of mixed kinds has to allow for this.
    if (kind == StuffType::Helmet) {
        Label* condition = AddText(w, root, "Condition", "", L()["Card.Condition"]);
        condition->Bold = false;
        card->conditionText = condition;
    } else {
        card->adsUnlock =
            AddButton(w, root, "Video", "", L()["Card.Video"], Call(card, &UI::ItemCard::WatchAds));
        card->currentAdsNumber = ButtonLabel(card->adsUnlock.Get());
    }
    card->equipButton =
        AddButton(w, root, "Equip", "Equip", L()["Card.Equip"], Call(card, &UI::ItemCard::SetEquip));
    // The disabled look is derived from the button's own tint, so recolouring "Card.Equip" in the
    // layout file changes both states together.
    card->equipButton->Disabled = L()["Card.Equip"].Tint.Darker(0.45f);
    card->equipText = ButtonLabel(card->equipButton.Get());
    // Only weapons can be upgraded, so upgradeButton is not set on helmet and shield cards.
    if (kind == StuffType::Weapon)
        card->upgradeButton = AddButton(w, root, "Upgrade", "Upgrade", L()["Card.Upgrade"],
                                        Call(card, &UI::ItemCard::OnClickUpgrade));
    card->dotNotify = AddDot(w, root, L()["Card.Dot"]);
    return card;
}

// One row of the tab table. Name serves as the button's object name and its caption, and with
// "List" added as the strip's name; Widget is the key of the button's layout entry; Count is the
// number of cards, whose ids run from 0 to Count - 1.
struct TabBuild {
    const char* Name;
    const char* Widget;
    StuffType Kind;
    int Count;
};

// A popup window with a backdrop that swallows taps; hidden until opened.
SceneObject* AddWindow(World& w, SceneObject* canvas, const char* name, const WidgetLayout& layout,
                       UI::Popup*& popup) {
    // The backdrop takes the home screen's entry, so these popups dim the scene just as that entry
    // says. It covers the whole canvas, which is why the corners, shadow and edge that a panel may
    // have are set to nothing below.
    const Engine::ScreenLayout& home = Layouts().Screen("home");
    SceneObject* root = w.CreateObject(name, canvas);
    root->AddComponent<RectTransform>()->Stretch();
    auto* backdrop = AddPanel(root, home["Popup.Backdrop"]);
    backdrop->CornerRadius = 0;
    backdrop->Shadow = false;
    backdrop->EdgeWidth = 0;
    root->AddComponent<Engine::TapArea>();
    // Two levels: the root carries the backdrop, the tap area and the Popup component, and the
    // window inside it carries the visible body. The caller gets the window back as the parent for
    // its contents, and reaches the root through `popup`, since hiding the root hides the lot.
    SceneObject* window = w.CreateObject("Window", root);
    Rect(window, layout);
    popup = root->AddComponent<UI::Popup>();
    popup->Body = AddPanel(window, layout);
    popup->Backdrop = backdrop;
    return window;
}

// A left-aligned line in plain weight for details. A wrapping one is also held to the top of its
// box, so that a short text starts at the same height as a long one.
Label* AddLine(World& w, SceneObject* parent, const char* name, const WidgetLayout& layout,
               bool wrap = false) {
    Label* label = AddText(w, parent, name, "", layout);
    label->Align = Engine::TextAlign::Left;
    label->Bold = false;
    label->Wrap = wrap;
    if (wrap) label->Vertical = Engine::VerticalAlign::Top;
    return label;
}

// The screen component goes on the popup's root, beside the Popup. Unlike the detail popups, the
// root stays active while it is filled and is hidden as the last step.
void BuildUpgradePopup(World& w, SceneObject* canvas) {
    UI::Popup* popup = nullptr;
    SceneObject* window = AddWindow(w, canvas, GameConst::POP_UP_UPGRADE, L()["Upgrade.Window"], popup);
    auto* screen = popup->Object().AddComponent<UI::UpgradeWeaponUI>();
    // The screen holds the shapes of every weapon, indexed by weapon id, while the single picture
    // below is made without any.
    screen->weaponArtworks = ItemPictures(StuffType::Weapon);
    screen->nameText = AddText(w, window, "Name", "", L()["Upgrade.Name"]);
    SceneObject* frame = w.CreateObject("Picture", window);
    // The same entry is read twice on purpose: Rect places the frame and AddPanel gives it its
    // look.
    Rect(frame, L()["Upgrade.Picture"]);
    AddPanel(frame, L()["Upgrade.Picture"])->Shadow = false;
    screen->artwork = AddPicture(w, frame, StuffType::Weapon);
    screen->levelText = AddLine(w, window, "Level", L()["Upgrade.Level"]);
    screen->damageText = AddLine(w, window, "Damage", L()["Upgrade.Damage"]);
    screen->moreDescription = AddLine(w, window, "Description", L()["Upgrade.Description"], true);
    screen->craftRequireText = AddLine(w, window, "Crafts", L()["Upgrade.Crafts"]);
    screen->goldUpgradeText = AddText(w, window, "Price", "", L()["Upgrade.Price"]);
    screen->upgradeButton = AddButton(w, window, "UpgradeButton", "UPGRADE", L()["Upgrade.Button"],
                                      Call(screen, &UI::UpgradeWeaponUI::Upgrade));
    AddButton(w, window, "Close", "Close", L()["Upgrade.Close"], Call(screen, &UI::UpgradeWeaponUI::Close));
    popup->Object().SetActive(false);
}

// Called once for each kind. The popup's name comes from StuffInfo::PopupName, so whatever opens
// it has to ask for the name in the same way.
void BuildInfoPopup(World& w, SceneObject* canvas, StuffType kind) {
    UI::Popup* popup = nullptr;
    SceneObject* window = AddWindow(w, canvas, UI::StuffInfo::PopupName(kind), L()["Info.Window"], popup);
    SceneObject* root = &popup->Object();
    // The kind is read when the component is made.
    root->SetActive(false);
    // The order matters: on an inactive object the component does not start yet, which leaves time
    // to set `type` on the next line. On an active root the kind would be read before it was set.
    // The root is not switched on again here, so the popup also begins hidden.
    auto* info = root->AddComponent<UI::StuffInfo>();
    info->type = kind;
    info->theArts = ItemPictures(kind);
    info->nameText = AddText(w, window, "Name", "", L()["Info.Name"]);
    SceneObject* frame = w.CreateObject("Picture", window);
    Rect(frame, L()["Info.Picture"]);
    AddPanel(frame, L()["Info.Picture"])->Shadow = false;
    info->artwork = AddPicture(w, frame, kind);
    info->lockIcon = AddLock(w, frame, L()["Info.Lock"]);
    info->indicatorOneText = AddLine(w, window, "LineOne", L()["Info.LineOne"]);
    info->indicatorTwoInfo = AddLine(w, window, "LineTwo", L()["Info.LineTwo"], true);
    info->moreDescription = AddLine(w, window, "Description", L()["Info.Description"], true);
    AddButton(w, window, "Close", "Close", L()["Info.Close"], Call(info, &UI::StuffInfo::Close));
}

} // namespace

// Names each entry that L() is asked for in the builders above and below, with the properties it
// must have. A new widget needs its line here as well as in the builder. TEXT, BUTTON and BADGE
// hold the same properties today but are kept apart, so one sort of widget can gain a property
// without the others.
const Engine::ScreenSpec& InventoryScreenSpec() {
    static const std::vector<std::string> PANEL{"position", "size", "color", "corner"};
    static const std::vector<std::string> TEXT{"position", "size", "color", "text_size"};
    static const std::vector<std::string> BUTTON{"position", "size", "color", "text_size"};
    static const std::vector<std::string> DOT{"position", "size", "color"};
    static const std::vector<std::string> BADGE{"position", "size", "color", "text_size"};
    static const Engine::ScreenSpec spec{
        SCREEN,
        {
            {"Tab.Weapon", BUTTON},
            {"Tab.Helmet", BUTTON},
            {"Tab.Shield", BUTTON},
            // The highlight under the chosen tab, and each tab's dot, placed on the tab button.
            {"Tab.Focus", PANEL},
            {"Tab.Dot", DOT},
            // The cards' strip, `top` and `bottom` units from the sheet's edges, `side` from its sides.
            {"List", {"top", "bottom", "side"}},
            // One card; `gap` between cards and before the first.
            {"Card", {"size", "gap", "color", "corner"}},
            {"Card.Picture", {"position", "size", "color"}},
            {"Card.Lock", BADGE},
            {"Card.Dot", DOT},
            {"Card.Name", TEXT},
            {"Card.Strength", TEXT},
            {"Card.Condition", TEXT},
            {"Card.Gold", BUTTON},
            {"Card.Video", BUTTON},
            {"Card.Equip", BUTTON},
            {"Card.Upgrade", BUTTON},
            {"InventoryDot", DOT},
            {"Upgrade.Window", PANEL},
            {"Upgrade.Name", TEXT},
            {"Upgrade.Picture", PANEL},
            {"Upgrade.Level", TEXT},
            {"Upgrade.Damage", TEXT},
            {"Upgrade.Description", TEXT},
            {"Upgrade.Crafts", TEXT},
            {"Upgrade.Price", TEXT},
            {"Upgrade.Button", BUTTON},
            {"Upgrade.Close", BUTTON},
            {"Info.Window", PANEL},
            {"Info.Name", TEXT},
            {"Info.Picture", PANEL},
            {"Info.Lock", BADGE},
            {"Info.LineOne", TEXT},
            {"Info.LineTwo", TEXT},
            {"Info.Description", TEXT},
            {"Info.Close", BUTTON},
        }};
    return spec;
}

// Sheet and Canvas must be given, since the sheet is used at once and the canvas becomes the
// popups' parent. InventoryButton may be null, and then no main dot is made.
void BuildInventory(World& w, const InventoryParts& parts) {
    SceneObject* sheet = parts.Sheet;
    auto* inventory = sheet->AddComponent<UI::InventoryUI>();
    inventory->_playerEquipment = parts.Figure;
    auto* checker = sheet->AddComponent<UI::InventoryChecker>();
    if (parts.InventoryButton) checker->mainDot = AddDot(w, parts.InventoryButton, L()["InventoryDot"]);

    // The order is part of the contract. The index t chooses the dot and the card list in the
    // loop, is the number given to SelectTab, and is the place of the tab in inventory->tabs.
    // Reordering the rows without changing those choices would, for example, put helmet cards into
    // the weapon list.
    const std::array<TabBuild, 3> TABS{
        {{"Weapons", "Tab.Weapon", StuffType::Weapon, GameConst::NUMBER_PLAYER_WEAPON},
         {"Helmets", "Tab.Helmet", StuffType::Helmet, GameConst::NUMBER_HELMET},
         {"Shields", "Tab.Shield", StuffType::Shield, GameConst::NUMBER_SHIELD}}};
    const WidgetLayout& list = L()["List"];
    const WidgetLayout& card = L()["Card"];
    Engine::Ref<UI::InventoryUI> owner = inventory;
    for (size_t t = 0; t < TABS.size(); ++t) {
        const TabBuild& tab = TABS[t];
        // t is captured by value, so each button keeps its own number: the second tab always asks
        // for 1, whatever the loop does afterwards.
        Button* button = AddButton(w, sheet, tab.Name, tab.Name, L()[tab.Widget], [owner, t] {
            if (owner) owner->SelectTab(static_cast<int>(t));
        });
        // The highlight and the dot are children of the tab button, so their places are measured
        // on the button and they follow it when the layout moves it.
        SceneObject* focus = w.CreateObject("Focus", &button->Object());
        Rect(focus, L()["Tab.Focus"]);
        AddPanel(focus, L()["Tab.Focus"])->Shadow = false;
        SceneObject* dot = AddDot(w, &button->Object(), L()["Tab.Dot"]);
        (t == 0 ? checker->tabWeaponDot : t == 1 ? checker->tabHelmetDot : checker->tabShieldDot) = dot;

        // The strip is told how many cards it will hold before any are made. Cards go into its
        // Row, Strip is the object shown or hidden with the tab, and Scroll is kept for the tab's
        // record.
        const CardStrip strip =
            AddCardStrip(w, sheet, std::string(tab.Name) + "List", list, card, static_cast<float>(tab.Count));

        // Indexed by id below, so there must be at least tab.Count pictures. For weapons the
        // pictures are counted from the projectile list but the cards from NUMBER_PLAYER_WEAPON,
        // so those two have to be kept in step.
        const auto pictures = ItemPictures(tab.Kind);
        // A reference, so the cards land in the inventory's own list; a copy would be lost at the
        // end of the pass. Ids are added in rising order, which makes a card's place in the list
        // equal to its id.
        auto& cards = t == 0   ? inventory->weaponUIItems
                      : t == 1 ? inventory->helmetUIItems
                               : inventory->shieldUIItems;
        for (int id = 0; id < tab.Count; ++id)
            cards.emplace_back(AddCard(w, strip.Row, tab.Kind, id, id, pictures[static_cast<size_t>(id)]));

        // The tab's record pairs the highlight with its strip. Only tab 0 begins with both
        // switched on, so the weapons are on view before any tab is chosen.
        inventory->tabs.push_back({focus, strip.Strip, true, strip.Scroll});
        focus->SetActive(t == 0);
        strip.Strip->SetActive(t == 0);
    }

    // The popups hang from the canvas and not from the sheet, so they do not slide with it.
    BuildUpgradePopup(w, parts.Canvas);
    for (StuffType kind : {StuffType::Weapon, StuffType::Helmet, StuffType::Shield})
        BuildInfoPopup(w, parts.Canvas, kind);
}

} // namespace Valdrin::Content
