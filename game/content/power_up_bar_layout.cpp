/*
 * Builds the bar under the HUD root with one button per row of a fixed table, each wired to an
 * effect on the single collection component that sits on the bar. Places, sizes and colours come
 * from the layout sheet. PowerUpBarSpec lists the widgets and fields that BuildPowerUpBar reads,
 * so the two must change together. The badges and the cool-down overlay start switched off, and
 * the item component receives pointers to them.
 */
#include "game/content/power_up_bar_layout.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/filled_image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "game/content/layout_widgets.hpp"
#include "game/content/layouts.hpp"
#include "game/screens/power_up_collection.hpp"
#include "game/screens/power_up_ui_item.hpp"

namespace Valdrin::Content {

using Engine::SceneObject;

namespace {

const char* const SCREEN = "powerups";

// The power-up table's rows and the effect each one's button runs. (The tables are filled when
// the scene's objects are created, after this builder ran: names come from the row then.)
struct Slot {
    int Id;
    const char* Name;
    // A pointer to a member function, so the table can stay constexpr; the collection to call it
    // on is supplied when the button's action runs.
    void (Manager::PowerUpCollection::*Effect)();
};
// Row order is slot order on the bar, and a new row gets its button without any change to the
// builder.
constexpr Slot SLOTS[] = {{0, "Healing", &Manager::PowerUpCollection::Healing},
                          {1, "Protection", &Manager::PowerUpCollection::ShieldUp}};

} // namespace

// BuildPowerUpBar dereferences Edge, Corner and Track without a test, so it relies on "edge",
// "corner" and "track" being present for the widgets that use them.
const Engine::ScreenSpec& PowerUpBarSpec() {
    static const std::vector<std::string> FRAME{"position", "size", "color", "corner"};
    static const std::vector<std::string> TEXT{"position", "size", "color", "text_size"};
    static const Engine::ScreenSpec spec{SCREEN,
                                         {
                                             // `spacing`: from one button's left edge to the next.
                                             {"Bar", {"position", "size", "spacing"}},
                                             {"Item", {"position", "size", "color", "edge", "corner"}},
                                             {"Item.Name", TEXT},
                                             {"Item.Count", FRAME},
                                             {"Item.Price", FRAME},
                                             {"Item.Video", FRAME},
                                             {"Item.Badge.Text", TEXT},
                                             {"Item.CoolDown", {"position", "size", "color", "track", "corner"}},
                                         }};
    return spec;
}

void BuildPowerUpBar(Engine::World& w, SceneObject* hudRoot) {
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    const Engine::WidgetLayout& barLayout = L["Bar"];
    SceneObject* bar = LayoutNode(w, "PowerUpBar", hudRoot, barLayout);
    auto* collection = bar->AddComponent<Manager::PowerUpCollection>();
    collection->powerBaseTransform = bar->GetComponent<Engine::RectTransform>();
    // Looked up on hudRoot itself, so the caller must pass the object that carries the UiCanvas.
    collection->canvas = hudRoot->GetComponent<Engine::UiCanvas>();
    // Only a bar standing on the bottom edge shares it with the banner and makes room for it.
    collection->adjustForBannerAd = barLayout.Anchor.y == 1;

    const float spacing = barLayout.Value("spacing");
    int slot = 0;
    for (const Slot& s : SLOTS) {
        // A copy, because each slot shifts its own position: with a spacing of 100 the first item
        // moves by 0 and the second by 100. The shared layout must stay unshifted for the next
        // turn.
        Engine::WidgetLayout itemLayout = L["Item"];
        itemLayout.Position.x += spacing * static_cast<float>(slot++);
        SceneObject* o = LayoutNode(w, s.Name, bar, itemLayout);
        auto* button = o->AddComponent<Engine::Button>();
        button->Normal = itemLayout.Tint;
        button->Pressed = itemLayout.Tint.Darker(0.15f);
        button->Edge = *itemLayout.Edge;
        button->CornerRadius = *itemLayout.Corner;
        auto* item = o->AddComponent<UI::PowerUpUIItem>();
        item->nameText = LayoutLabel(w, "Name", o, L["Item.Name"], s.Name);
        item->_id = s.Id;
        item->takeActionBtn = button;
        // The effect is copied into the closure, but the collection is held as a bare pointer, so
        // the action must not run after the bar is destroyed.
        item->action = [collection, effect = s.Effect] { (collection->*effect)(); };

        // Makes a panel with a label inside, switches it off and returns the panel's object, which
        // the item keeps as the holder to show or hide. The label comes back through the last
        // argument, which may be null. All three badges share one text layout, so a change to
        // "Item.Badge.Text" affects each of them.
        auto badge = [&](const char* name, const char* layout, const char* text, Engine::Label** label) {
            Engine::Panel* panel = LayoutPanel(w, name, o, L[layout]);
            panel->Shadow = false;
            Engine::Label* made = LayoutLabel(w, "Text", &panel->Object(), L["Item.Badge.Text"], text);
            made->SizePx = L["Item.Badge.Text"].TextSize;
            if (label) *label = made;
            panel->Object().SetActive(false);
            return &panel->Object();
        };
        Engine::Label* count = nullptr;
        Engine::Label* price = nullptr;
        item->amountHolder = badge("Count", "Item.Count", "0", &count);
        item->amountText = count;
        item->goldToBuyHolder = badge("Price", "Item.Price", "0", &price);
        item->goldToBuyText = price;
        Engine::Label* video = nullptr;
        item->watchAds = badge("Video", "Item.Video", "Video", &video);
        item->watchAdsText = video;

        const Engine::WidgetLayout& cool = L["Item.CoolDown"];
        auto* overlay = LayoutNode(w, "CoolDown", o, cool)->AddComponent<Engine::FilledImage>();
        overlay->Tint = cool.Tint;
        overlay->Track = *cool.Track;
        overlay->CornerRadius = *cool.Corner;
        // Switched off like the badges; the item keeps the component pointer, through which the
        // object can be reached again.
        overlay->Object().SetActive(false);
        item->artworkCoolDown = overlay;
    }
}

} // namespace Valdrin::Content
