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
#include "game/screens/gameplay_hud.hpp"

#include <functional>
#include <string>

namespace Valdrin::Content {

using Engine::SceneObject;
using Engine::Vec2;

namespace {

constexpr Vec2 TOP{0.5f, 0};
constexpr Vec2 CENTER{0.5f, 0.5f};
constexpr Vec2 TOP_RIGHT{1, 0};

// Layout in reference units (1920 x 1080).
constexpr float MARGIN = 28;
constexpr float BAR_WIDTH = 620;
constexpr float BAR_HEIGHT = 36;
constexpr float LEVEL_BADGE = 92;
constexpr float PAUSE_BUTTON = 110;
constexpr Vec2 PANEL_SIZE{760, 600};
constexpr Vec2 PANEL_BUTTON{460, 110};

SceneObject* Node(Engine::World& w, const char* name, SceneObject* parent, Vec2 anchor, Vec2 position,
                  Vec2 size) {
    SceneObject* o = w.CreateObject(name, parent);
    o->AddComponent<Engine::RectTransform>()->Place(anchor, position, size);
    return o;
}

Engine::Label* AddLabel(Engine::World& w, const char* name, SceneObject* parent, Vec2 anchor, Vec2 position,
                        Vec2 size, int px, std::string text) {
    auto* label = Node(w, name, parent, anchor, position, size)->AddComponent<Engine::Label>();
    label->SizePx = px;
    label->Bold = true;
    label->Text = std::move(text);
    return label;
}

Engine::FilledImage* AddBar(Engine::World& w, const char* name, SceneObject* parent, Vec2 position, Vec2 size,
                            Engine::Color tint) {
    auto* edge = Node(w, name, parent, TOP, position, size + Vec2{10, 10})->AddComponent<Engine::Panel>();
    const auto& pal = Engine::Palette::Default();
    edge->Fill = pal.UiPanel;
    edge->Edge = pal.UiPanelEdge;
    edge->CornerRadius = (size.y + 10) / 2;
    auto* bar = Node(w, "Fill", &edge->Object(), CENTER, {}, size)->AddComponent<Engine::FilledImage>();
    bar->Tint = tint;
    bar->Track = pal.Shadow;
    bar->CornerRadius = size.y / 2;
    return bar;
}

Engine::Label* AddBadge(Engine::World& w, const char* name, SceneObject* parent, Vec2 position,
                        Engine::Color fill) {
    auto* badge =
        Node(w, name, parent, TOP, position, {LEVEL_BADGE, LEVEL_BADGE})->AddComponent<Engine::Panel>();
    badge->Fill = fill;
    badge->Edge = Engine::Palette::Default().UiPanelEdge;
    badge->CornerRadius = LEVEL_BADGE / 2;
    return AddLabel(w, "Number", &badge->Object(), CENTER, {0, -2}, {LEVEL_BADGE, LEVEL_BADGE}, 40, "1");
}

void AddButton(Engine::World& w, const char* name, SceneObject* parent, Vec2 position, const char* text,
               UI::GameplayHud* hud, std::function<void(UI::GameplayHud&)> action, Engine::Color face) {
    SceneObject* o = Node(w, name, parent, CENTER, position, PANEL_BUTTON);
    auto* button = o->AddComponent<Engine::Button>();
    button->Normal = face;
    button->Pressed = face.Darker(0.15f);
    AddLabel(w, "Text", o, CENTER, {0, -3}, PANEL_BUTTON, 48, text);
    button->OnClick.Subscribe(button, [hud, action] { action(*hud); });
}

// A dimmed full-screen backdrop that keeps taps from the fight, with a panel and a title. Returns
// the backdrop (what shows and hides) and sets `body` to the panel the buttons go on.
SceneObject* AddPanel(Engine::World& w, const char* name, SceneObject* root, const char* title,
                      SceneObject*& body) {
    const auto& pal = Engine::Palette::Default();
    SceneObject* screen = w.CreateObject(name, root);
    screen->AddComponent<Engine::RectTransform>()->Stretch();
    auto* dim = screen->AddComponent<Engine::Panel>();
    dim->Fill = Engine::Color{0, 0, 0, 150};
    dim->Edge = Engine::Color{0, 0, 0, 0};
    dim->EdgeWidth = 0;
    dim->CornerRadius = 0;
    dim->Shadow = false;
    screen->AddComponent<Engine::TapArea>();

    auto* panel = Node(w, "Panel", screen, CENTER, {}, PANEL_SIZE)->AddComponent<Engine::Panel>();
    panel->Fill = pal.UiPanel;
    panel->Edge = pal.UiPanelEdge;
    AddLabel(w, "Title", &panel->Object(), TOP, {0, 40}, {PANEL_SIZE.x - 60, 100}, 72, title);
    body = &panel->Object();
    screen->SetActive(false);
    return screen;
}

} // namespace

void BuildGameplayHud(Engine::World& w) {
    const auto& pal = Engine::Palette::Default();
    SceneObject* root = w.CreateObject("GameplayHud");
    root->AddComponent<Engine::UiCanvas>();
    auto* hud = root->AddComponent<UI::GameplayHud>();

    // Level progress: this level's badge, the bar of enemies killed, the next level's badge.
    SceneObject* progress =
        Node(w, "ProgressArea", root, TOP, {0, MARGIN}, {BAR_WIDTH + 2 * LEVEL_BADGE, LEVEL_BADGE});
    hud->progressArea = progress;
    hud->progressFillLv = AddBar(w, "ProgressBar", progress, {0, (LEVEL_BADGE - BAR_HEIGHT - 10) / 2},
                                 {BAR_WIDTH - 20, BAR_HEIGHT}, pal.Success);
    hud->progressFillLv->SetAmount(0);
    hud->currentLevelText =
        AddBadge(w, "CurrentLevel", progress, {-(BAR_WIDTH + LEVEL_BADGE) / 2, 0}, pal.Accent);
    hud->nextLevelText = AddBadge(w, "NextLevel", progress, {(BAR_WIDTH + LEVEL_BADGE) / 2, 0}, pal.UiPanel);

    // The boss: its name over its health bar, in the progress bar's place.
    SceneObject* boss = Node(w, "HpBossBar", root, TOP, {0, MARGIN}, {BAR_WIDTH + 120, 120});
    hud->hpBossBar = boss;
    hud->bossNameText = AddLabel(w, "BossName", boss, TOP, {0, 0}, {BAR_WIDTH, 56}, 44, "");
    hud->hpBossImage = AddBar(w, "BossBar", boss, {0, 64}, {BAR_WIDTH + 100, BAR_HEIGHT + 6}, pal.Alert);
    boss->SetActive(false);

    SceneObject* pauseButton =
        Node(w, "PauseButton", root, TOP_RIGHT, {-MARGIN, MARGIN}, {PAUSE_BUTTON, PAUSE_BUTTON});
    auto* pause = pauseButton->AddComponent<Engine::Button>();
    pause->Normal = pal.UiPanel;
    pause->Pressed = pal.UiPanel.Darker(0.2f);
    pause->Edge = pal.UiPanelEdge;
    pause->CornerRadius = 26;
    // Two bars rather than a glyph the font may lack.
    for (float x : {-16.0f, 16.0f}) {
        auto* bar = Node(w, "Bar", pauseButton, CENTER, {x, -3}, {18, 52})->AddComponent<Engine::Panel>();
        bar->Fill = pal.TextLight;
        bar->EdgeWidth = 0;
        bar->CornerRadius = 5;
        bar->Shadow = false;
    }
    pause->OnClick.Subscribe(pause, [hud] { hud->Pause(true); });

    // Buttons in a column under each panel's title.
    const float row = PANEL_BUTTON.y + 20;
    SceneObject* body = nullptr;
    hud->panelPause = AddPanel(w, "PanelPause", root, "Paused", body);
    AddButton(w, "Resume", body, {0, -row + 50}, "Resume", hud, &UI::GameplayHud::Continue, pal.Success);
    AddButton(w, "Restart", body, {0, 50}, "Restart", hud, &UI::GameplayHud::ResetPlay, pal.Accent);
    AddButton(w, "Home", body, {0, row + 50}, "Home", hud, &UI::GameplayHud::GoHome, pal.Warning);

    hud->panelReward = AddPanel(w, "PanelReward", root, "Level complete!", body);
    AddButton(w, "NextLevel", body, {0, 10}, "Next level", hud, &UI::GameplayHud::NextLevel, pal.Success);
    AddButton(w, "Home", body, {0, row + 10}, "Home", hud, &UI::GameplayHud::GoHome, pal.Warning);

    hud->panelRestart = AddPanel(w, "PanelRestart", root, "You fell!", body);
    AddButton(w, "Restart", body, {0, 10}, "Restart", hud, &UI::GameplayHud::Restart, pal.Accent);
    AddButton(w, "Home", body, {0, row + 10}, "Home", hud, &UI::GameplayHud::GoHome, pal.Warning);
}

} // namespace Valdrin::Content
