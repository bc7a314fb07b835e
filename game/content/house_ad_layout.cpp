/*
 * Builds the widget tree of the house adverts, a banner and two full-screen cards, under one root
 * with its own canvas, and hands the HouseAdOverlay component the pieces it works with. Places and
 * colours come from the "ads" screen of the layout file. The spec lists the widget names and
 * properties the builder looks up, so a widget added to one has to be added to the other.
 */
#include "game/content/house_ad_layout.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/services/house_ad_overlay.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "game/content/layout_widgets.hpp"
#include "game/content/layouts.hpp"

namespace Valdrin::Content {

using Engine::SceneObject;

namespace {

const char* const SCREEN = "ads";

} // namespace

// The statics are made on the first call and last until the program ends, so the reference may be
// kept. "ButtonText" needs a position only, because a caption takes its size from its button.
const Engine::ScreenSpec& HouseAdSpec() {
    static const std::vector<std::string> FRAME{"position", "size", "color", "edge", "corner"};
    static const std::vector<std::string> TEXT{"position", "size", "color", "text_size"};
    static const std::vector<std::string> BUTTON{"position", "size", "color", "text_size"};
    static const Engine::ScreenSpec spec{SCREEN,
                                         {
                                             {"Banner", FRAME},
                                             {"Banner.Text", TEXT},
                                             {"Dim", {"color"}},
                                             {"Card", FRAME},
                                             {"Card.Title", TEXT},
                                             {"Card.Text", TEXT},
                                             {"ButtonText", {"position"}},
                                             {"Interstitial.Close", BUTTON},
                                             {"Video.Countdown", TEXT},
                                             {"Video.Skip", BUTTON},
                                         }};
    return spec;
}

void BuildHouseAdOverlay(Engine::World& w) {
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    SceneObject* root = w.CreateObject("HouseAdOverlay");
    root->AddComponent<Engine::UiCanvas>();
    auto* overlay = root->AddComponent<Engine::HouseAdOverlay>();

    // The text is a child of the panel, so switching off the panel's object hides both at once.
    Engine::Panel* banner = LayoutPanel(w, "Banner", root, L["Banner"]);
    LayoutLabel(w, "Text", &banner->Object(), L["Banner.Text"], "Valdrin: new spears in the shop!");
    banner->Object().SetActive(false);
    overlay->Banner = &banner->Object();

    // Both cards use the same "Dim" and "Card" entries, so one change in the layout file moves
    // both. The pair holds the backdrop, which comes hidden and is what the overlay shows, and the
    // panel's object, the parent for the widgets that only one card has.
    auto card = [&](const char* name, const char* title, const char* text) {
        SceneObject* screen = LayoutBackdrop(w, name, root, L["Dim"]);
        Engine::Panel* panel = LayoutPanel(w, "Card", screen, L["Card"]);
        LayoutLabel(w, "Title", &panel->Object(), L["Card.Title"], title);
        LayoutLabel(w, "Text", &panel->Object(), L["Card.Text"], text);
        return std::pair{screen, &panel->Object()};
    };

    auto [interstitial, iBody] = card("AdInterstitial", "House advert", "Twelve spears, one hero.");
    // LayoutButton writes the caption here through its last argument. The click handler passed is
    // empty, so building the button binds no action to it.
    Engine::Label* closeText = nullptr;
    overlay->CloseButton =
        LayoutButton(w, "Close", iBody, L["Interstitial.Close"], L["ButtonText"], "Close", {}, &closeText);
    overlay->CloseText = closeText;
    overlay->Interstitial = interstitial;

    auto [video, vBody] = card("AdVideo", "Rewarded video", "Watch to the end for your reward.");
    // Starts with no text; the label is handed over so that the count can be written later.
    overlay->CountdownText = LayoutLabel(w, "Countdown", vBody, L["Video.Countdown"], "");
    overlay->SkipButton =
        LayoutButton(w, "Skip", vBody, L["Video.Skip"], L["ButtonText"], "Skip (no reward)", {});
    overlay->Video = video;
}

} // namespace Valdrin::Content
