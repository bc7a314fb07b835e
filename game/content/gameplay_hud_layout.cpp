/*
 * Builds the fight's interface as a tree of objects under one canvas, and gives the GameplayHud
 * component on its root the widgets to drive. Colours, sizes and places come from the layout's
 * "hud" screen, whose entries and value names the spec lists. Small helpers build on each other: a
 * placed node becomes a label or panel, and these make up bars, badges, buttons and whole dimmed
 * screens. Building order matters: later siblings cover earlier ones, and the fight report looks
 * for a label inside the reward screens, so those come before it.
 */
#include "game/content/gameplay_hud_layout.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/filled_image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/tap_area.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "game/content/aim_layout.hpp"
#include "game/content/layouts.hpp"
#include "game/content/power_up_bar_layout.hpp"
#include "game/content/revive_layout.hpp"
#include "game/content/reward_layout.hpp"
#include "game/screens/fight_report.hpp"
#include "game/screens/gameplay_hud.hpp"
#include "game/screens/mystery_reward_ui.hpp"
#include "game/screens/revive_ui.hpp"

#include <functional>
#include <string>

namespace Valdrin::Content {

using Engine::SceneObject;

namespace {

// Shared by the spec and the lookups here, so both speak of the same layout screen.
const char* const SCREEN = "hud";

// Gives the new object a RectTransform before anything else, then returns the object so that the
// caller can add the visible component. The full-screen backdrop in AddPanelScreen doesn't use it,
// as it stretches instead of taking a place from the layout.
SceneObject* Node(Engine::World& w, const char* name, SceneObject* parent,
                  const Engine::WidgetLayout& layout) {
    SceneObject* o = w.CreateObject(name, parent);
    layout.Place(*o->AddComponent<Engine::RectTransform>());
    return o;
}

// Labels start bold; a caller that wants plain text clears Bold on the result, as the cause of
// defeat does.
Engine::Label* AddLabel(Engine::World& w, const char* name, SceneObject* parent,
                        const Engine::WidgetLayout& layout, std::string text) {
    auto* label = Node(w, name, parent, layout)->AddComponent<Engine::Label>();
    label->SizePx = layout.TextSize;
    label->Tint = layout.Tint;
    label->Bold = true;
    label->Text = std::move(text);
    return label;
}

// An optional value missing from the layout leaves the Panel's own default in place. The "Panel"
// entry, for instance, lists no corner in the spec, so its radius is the component's.
Engine::Panel* AddPanel(Engine::World& w, const char* name, SceneObject* parent,
                        const Engine::WidgetLayout& layout) {
    auto* panel = Node(w, name, parent, layout)->AddComponent<Engine::Panel>();
    panel->Fill = layout.Tint;
    if (layout.Edge) panel->Edge = *layout.Edge;
    if (layout.Corner) panel->CornerRadius = *layout.Corner;
    if (layout.EdgeWidth) panel->EdgeWidth = *layout.EdgeWidth;
    return panel;
}

// A framed bar: `name` is the frame, `name`.Fill the bar in it.
Engine::FilledImage* AddBar(Engine::World& w, const std::string& name, SceneObject* parent) {
    // One name leads to two layout entries: "BossBar" places the frame and "BossBar.Fill" the bar
    // inside it.
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    Engine::Panel* frame = AddPanel(w, name.c_str(), parent, L[name]);
    const Engine::WidgetLayout& fill = L[name + ".Fill"];
    auto* bar = Node(w, "Fill", &frame->Object(), fill)->AddComponent<Engine::FilledImage>();
    bar->Tint = fill.Tint;
    // Track and corner are read without a test, so each ".Fill" entry must have both; the spec's
    // FILL set lists them.
    bar->Track = *fill.Track;
    bar->CornerRadius = *fill.Corner;
    return bar;
}

// The frame comes from the badge's own entry, but the number's look comes from "LevelNumber",
// which both badges share. Returns the number's label, so the caller can change the starting "1".
Engine::Label* AddBadge(Engine::World& w, const char* name, SceneObject* parent) {
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    Engine::Panel* badge = AddPanel(w, name, parent, L[name]);
    return AddLabel(w, "Number", &badge->Object(), L["LevelNumber"], "1");
}

// The layout key joins panel and name, so "PanelPause" and "Resume" read "PanelPause.Resume",
// while the object itself is called just "Resume". The action is a GameplayHud method, held in a
// std::function and called on `hud` at each click.
void AddButton(Engine::World& w, const char* panel, const char* name, SceneObject* parent, const char* text,
               UI::GameplayHud* hud, std::function<void(UI::GameplayHud&)> action) {
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    const Engine::WidgetLayout& layout = L[std::string(panel) + "." + name];
    SceneObject* o = Node(w, name, parent, layout);
    auto* button = o->AddComponent<Engine::Button>();
    button->Normal = layout.Tint;
    button->Pressed = layout.Tint.Darker(0.15f);
    if (layout.Corner) button->CornerRadius = *layout.Corner;
    // A copy, since the label mixes two entries: its position is the shared one of
    // "Panel.ButtonText", its size and text size are the button's own. Changing the copy leaves
    // the shared entry intact for the next button.
    Engine::WidgetLayout textLayout = L["Panel.ButtonText"];
    textLayout.Size = layout.Size;
    textLayout.TextSize = layout.TextSize;
    textLayout.Tint = layout.TextTint.value_or(Engine::Palette::Default().TextLight);
    AddLabel(w, "Text", o, textLayout, text);
    // The handler keeps a plain pointer to the hud, so the hud must live as long as the button can
    // be clicked. Here it sits on the root that the button hangs under.
    button->OnClick.Subscribe(button, [hud, action] { action(*hud); });
}

// A dimmed full-screen backdrop that keeps taps from the fight, with a panel and a title. Returns
// the backdrop (what shows and hides) and sets `body` to the panel the buttons go on.
SceneObject* AddPanelScreen(Engine::World& w, const char* name, SceneObject* root, const char* title,
                            SceneObject*& body) {
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    SceneObject* screen = w.CreateObject(name, root);
    screen->AddComponent<Engine::RectTransform>()->Stretch();
    auto* dim = screen->AddComponent<Engine::Panel>();
    // Only the tint is wanted from this Panel. An edge, rounded corners or a shadow would show at
    // the borders of the screen.
    dim->Fill = L["Panel.Dim"].Tint;
    dim->Edge = Engine::Color{0, 0, 0, 0};
    dim->EdgeWidth = 0;
    dim->CornerRadius = 0;
    dim->Shadow = false;
    screen->AddComponent<Engine::TapArea>();

    Engine::Panel* panel = AddPanel(w, "Panel", screen, L["Panel"]);
    AddLabel(w, "Title", &panel->Object(), L["Panel.Title"], title);
    body = &panel->Object();
    screen->SetActive(false);
    return screen;
}

} // namespace

// Built on the first call and shared by later ones. The keys must match the strings the builders
// look up, so a widget added or renamed there needs the same change here.
const Engine::ScreenSpec& GameplayHudSpec() {
    // Value names that several widgets share. FRAME includes edge and corner, which the pause
    // button reads without a test.
    static const std::vector<std::string> BOX{"position", "size"};
    static const std::vector<std::string> FRAME{"position", "size", "color", "edge", "corner"};
    static const std::vector<std::string> FILL{"position", "size", "color", "track", "corner"};
    static const std::vector<std::string> TEXT{"position", "size", "color", "text_size"};
    static const std::vector<std::string> BUTTON{"position", "size", "color", "text_size"};
    static const Engine::ScreenSpec spec{SCREEN,
                                         {
                                             // Placed with the coins' flight (PlaceGoldTransfer).
                                             {"GoldCounter",
                                              {"position", "height", "min_width", "coin_radius",
                                               "text_size", "color", "edge", "text_color"}},
                                             {"ProgressArea", BOX},
                                             {"ProgressBar", FRAME},
                                             {"ProgressBar.Fill", FILL},
                                             {"CurrentLevel", FRAME},
                                             {"NextLevel", FRAME},
                                             {"LevelNumber", TEXT},
                                             {"HpBossBar", BOX},
                                             // A dark plate under the name: white letters
                                             // alone are lost on the pale arenas.
                                             {"BossName.Plate", {"position", "size", "color", "corner"}},
                                             {"BossName", TEXT},
                                             {"BossBar", FRAME},
                                             {"BossBar.Fill", FILL},
                                             {"PauseButton", FRAME},
                                             // The two bars of the pause sign, at -x and +x.
                                             {"PauseButton.Bar", {"position", "size", "color", "corner"}},
                                             {"Panel.Dim", {"color"}},
                                             {"Panel", {"position", "size", "color", "edge"}},
                                             {"Panel.Title", TEXT},
                                             // A panel button's label, placed in the button.
                                             {"Panel.ButtonText", {"position"}},
                                             {"PanelPause.Resume", BUTTON},
                                             {"PanelPause.Restart", BUTTON},
                                             {"PanelPause.Home", BUTTON},
                                             {"PanelRestart.Restart", BUTTON},
                                             {"PanelRestart.Home", BUTTON},
                                             // Under the title: what killed the player, and advice.
                                             {"PanelRestart.Cause", TEXT},
                                         }};
    return spec;
}

void BuildGameplayHud(Engine::World& w) {
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    SceneObject* root = w.CreateObject("GameplayHud");
    root->AddComponent<Engine::UiCanvas>();
    auto* hud = root->AddComponent<UI::GameplayHud>();

    // Level progress: this level's badge, the bar of enemies killed, the next level's badge.
    SceneObject* progress = Node(w, "ProgressArea", root, L["ProgressArea"]);
    hud->progressArea = progress;
    hud->progressFillLv = AddBar(w, "ProgressBar", progress);
    // Starts empty, as no enemy has been killed when the interface is built.
    hud->progressFillLv->SetAmount(0);
    hud->currentLevelText = AddBadge(w, "CurrentLevel", progress);
    hud->nextLevelText = AddBadge(w, "NextLevel", progress);

    // The boss: its name over its health bar, in the progress bar's place.
    SceneObject* boss = Node(w, "HpBossBar", root, L["HpBossBar"]);
    hud->hpBossBar = boss;
    // The plate is added before the name, so that the letters lie on top of it.
    AddPanel(w, "BossNamePlate", boss, L["BossName.Plate"])->Shadow = false;
    hud->bossNameText = AddLabel(w, "BossName", boss, L["BossName"], "");
    hud->hpBossImage = AddBar(w, "BossBar", boss);
    // Hidden at first, because it takes the same place as the level progress.
    boss->SetActive(false);

    const Engine::WidgetLayout& pauseLayout = L["PauseButton"];
    SceneObject* pauseButton = Node(w, "PauseButton", root, pauseLayout);
    auto* pause = pauseButton->AddComponent<Engine::Button>();
    pause->Normal = pauseLayout.Tint;
    pause->Pressed = pauseLayout.Tint.Darker(0.2f);
    pause->Edge = *pauseLayout.Edge;
    pause->CornerRadius = *pauseLayout.Corner;
    // Two bars rather than a glyph the font may lack.
    for (float side : {-1.0f, 1.0f}) {
        // A fresh copy on each turn, mirrored by `side`: a layout x of 10 gives one bar at -10 and
        // the other at 10. Flipping the sheet's own entry would carry the change into the next
        // turn.
        Engine::WidgetLayout barLayout = L["PauseButton.Bar"];
        barLayout.Position.x *= side;
        auto* bar = AddPanel(w, "Bar", pauseButton, barLayout);
        bar->EdgeWidth = 0;
        bar->Shadow = false;
    }
    pause->OnClick.Subscribe(pause, [hud] { hud->Pause(true); });

    // Added before the panel screens, whose backdrops then cover the power-up bar and the hint
    // too.
    BuildPowerUpBar(w, root);
    BuildThrowHint(w, root);

    // Buttons in a column under each panel's title.
    SceneObject* body = nullptr;
    // Each AddPanelScreen call points `body` at its own panel, so a screen's buttons must be added
    // before the next such call. Moved below the "PanelRestart" call, these three would land on
    // the lost-level panel.
    hud->panelPause = AddPanelScreen(w, "PanelPause", root, "Paused", body);
    AddButton(w, "PanelPause", "Resume", body, "Resume", hud, &UI::GameplayHud::Continue);
    AddButton(w, "PanelPause", "Restart", body, "Restart", hud, &UI::GameplayHud::ResetPlay);
    AddButton(w, "PanelPause", "Home", body, "Home", hud, &UI::GameplayHud::GoHome);

    // The object that carries the reward component also serves as the won-level panel, so the hud
    // gets both from one result.
    UI::MysteryRewardUI* reward = BuildRewardScreens(w, root);
    hud->MysteryReward = reward;
    hud->panelReward = &reward->Object();

    SceneObject* restart = AddPanelScreen(w, "PanelRestart", root, "You fell!", body);
    // Sits on the root, which stays active while the panels that show its texts are hidden.
    auto* report = root->AddComponent<UI::FightReport>();
    report->LoseText = AddLabel(w, "Cause", body, L["PanelRestart.Cause"], "");
    // The cause of defeat comes with advice and can outgrow one line, hence the wrapping.
    report->LoseText->Wrap = true;
    report->LoseText->Bold = false;
    // The win text goes to a label of the reward screens, found by its object name "Stats". Those
    // screens must already exist, and renaming that object would leave WinText unset without any
    // error.
    if (Engine::Transform* stats = hud->panelReward->GetTransform().FindDeep("Stats"))
        report->WinText = stats->Object().GetComponent<Engine::Label>();
    AddButton(w, "PanelRestart", "Restart", body, "Restart", hud, &UI::GameplayHud::Restart);
    AddButton(w, "PanelRestart", "Home", body, "Home", hud, &UI::GameplayHud::GoHome);
    // The lost-level panel is handed to the revive screen and, unlike the pause panel, isn't
    // stored in the hud here.
    hud->reviveUI = BuildReviveScreen(w, root, restart);
}

} // namespace Valdrin::Content
