/*
 * Builds the revive offer and its notice card as object trees and hands the finished pieces to one
 * ReviveUI component. That component sits on a root object under the HUD, with two backdrops below
 * it: one for the offer with its countdown and three choices, one for short notices. Placement and
 * colours come from the layout sheet, looked up by the names ReviveSpec declares, so the two
 * functions must change together. What the three choices do is left to ReviveUI; only the notice's
 * OK button gets its action here.
 */
#include "game/content/revive_layout.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/content/layout_widgets.hpp"
#include "game/content/layouts.hpp"
#include "game/progression/offer_sheet.hpp"
#include "game/screens/revive_ui.hpp"

#include <string>

namespace Valdrin::Content {

using Engine::SceneObject;

namespace {
const char* const SCREEN = "revive";
} // namespace

// Each name BuildReviveScreen looks up has an entry here with its fields, so a widget added there
// needs a line here too. The spec is built on the first call and the same object is returned
// afterwards.
const Engine::ScreenSpec& ReviveSpec() {
    static const std::vector<std::string> FRAME{"position", "size", "color", "edge"};
    static const std::vector<std::string> TEXT{"position", "size", "color", "text_size"};
    static const std::vector<std::string> BUTTON{"position", "size", "color", "text_size"};
    static const Engine::ScreenSpec spec{SCREEN,
                                         {
                                             {"Dim", {"color"}},
                                             {"Panel", FRAME},
                                             {"Panel.Title", TEXT},
                                             {"Countdown", TEXT},
                                             {"ButtonText", {"position"}},
                                             {"Gold", BUTTON},
                                             {"Video", BUTTON},
                                             {"Cancel", BUTTON},
                                             {"Notice", FRAME},
                                             {"Notice.Text", TEXT},
                                             {"Notice.Ok", BUTTON},
                                         }};
    return spec;
}

UI::ReviveUI* BuildReviveScreen(Engine::World& w, SceneObject* hudRoot, SceneObject* panelRestart) {
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    SceneObject* root = w.CreateObject("Revive", hudRoot);
    auto* revive = root->AddComponent<UI::ReviveUI>();
    revive->panelRestart = panelRestart;

    SceneObject* offer = LayoutBackdrop(w, "PanelRevive", root, L["Dim"]);
    SceneObject* body = &LayoutPanel(w, "Panel", offer, L["Panel"])->Object();
    LayoutLabel(w, "Title", body, L["Panel.Title"], "Revive?");
    revive->countDownText = LayoutLabel(w, "Countdown", body, L["Countdown"], "5");
    // The price is read while the screen is being built, so this text does not follow a later
    // change of the offer sheet.
    const std::string price = "Revive: " + std::to_string(Data::Offers().Videos.GoldPerVideo) + " gold";
    revive->spendGoldButton = LayoutButton(w, "Gold", body, L["Gold"], L["ButtonText"], price, {});
    revive->watchAdsButton = LayoutButton(w, "Video", body, L["Video"], L["ButtonText"], "Revive: watch a video", {});
    revive->cancelGoldButton = LayoutButton(w, "Cancel", body, L["Cancel"], L["ButtonText"], "No thanks", {});
    revive->panelRevive = offer;

    // The notice takes the same Dim entry as the offer, so one colour in the layout serves both.
    SceneObject* notice = LayoutBackdrop(w, "PanelNotice", root, L["Dim"]);
    SceneObject* card = &LayoutPanel(w, "Notice", notice, L["Notice"])->Object();
    revive->NoticeText = LayoutLabel(w, "Text", card, L["Notice.Text"], "");
    LayoutButton(w, "Ok", card, L["Notice.Ok"], L["ButtonText"], "OK", [revive] { revive->CancelPopup(); });
    revive->PanelNotice = notice;
    return revive;
}

} // namespace Valdrin::Content
