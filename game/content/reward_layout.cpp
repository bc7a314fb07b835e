/*
 * Builds the two screens that follow a won level and wires their components together.
 * BuildRewardScreens makes the result panel with its chest, progress bar and buttons, then
 * AddOpener makes the chest opening screen beside it under the HUD root. MysteryRewardUI,
 * RewardManagerUI and RewardOpenerUI hold pointers to one another, so the first two must exist
 * before the opener is built. Both screens take their chest configuration from RewardConfig() and
 * their placement from the layout's "reward" screen, whose expected entries RewardScreenSpec
 * lists.
 */
#include "game/content/reward_layout.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/filled_image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/tap_area.hpp"
#include "game/content/item_pictures.hpp"
#include "game/content/layout_widgets.hpp"
#include "game/content/layouts.hpp"
#include "game/content/reward_config.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/screens/chest_view.hpp"
#include "game/screens/mystery_reward_ui.hpp"
#include "game/screens/reward_item_ui.hpp"
#include "game/screens/reward_manager_ui.hpp"
#include "game/screens/reward_opener_ui.hpp"

#include <string>

namespace Valdrin::Content {

using Engine::SceneObject;

namespace {

const char* const SCREEN = "reward";
// Two rows of tiles: a chest's rewards and a second chest's after them.
constexpr int TILE_COLUMNS = Utilities::GameConst::MAX_REWARD_COUNT;
constexpr int TILE_ROWS = 2;

// Looks the screen up again on each call instead of keeping a reference of its own.
const Engine::ScreenLayout& L() {
    return Layouts().Screen(SCREEN);
}

// The opened flag is set once here, so a closed and an open chest are two separate objects; the
// opener makes one of each.
UI::ChestView* AddChest(Engine::World& w, const char* name, SceneObject* parent,
                        const Engine::WidgetLayout& layout, bool opened) {
    auto* chest = LayoutNode(w, name, parent, layout)->AddComponent<UI::ChestView>();
    chest->Opened = opened;
    return chest;
}

// Over all of its parent, or placed by `layout`.
Engine::ShapePicture* AddWeaponPicture(Engine::World& w, SceneObject* parent,
                                       const Engine::WidgetLayout* layout = nullptr) {
    SceneObject* o = layout ? LayoutNode(w, "Picture", parent, *layout) : w.CreateObject("Picture", parent);
    if (!layout) o->AddComponent<Engine::RectTransform>()->Stretch(8);
    auto* picture = o->AddComponent<Engine::ShapePicture>();
    picture->Rotation = WEAPON_PICTURE_ANGLE;
    return picture;
}

// The bar of won levels towards the chest, with a mark at each fifth.
SceneObject* AddProgress(Engine::World& w, SceneObject* panel, UI::MysteryRewardUI* reward) {
    SceneObject* progress = LayoutNode(w, "Progress", panel, L()["Progress"]);
    LayoutLabel(w, "Caption", progress, L()["Progress.Caption"], "Every 5th level: a mystery chest");
    Engine::Panel* frame = LayoutPanel(w, "Bar", progress, L()["Progress.Bar"]);
    const Engine::WidgetLayout& fillLayout = L()["Progress.Bar.Fill"];
    auto* fill = LayoutNode(w, "Fill", &frame->Object(), fillLayout)->AddComponent<Engine::FilledImage>();
    fill->Tint = fillLayout.Tint;
    // Track and Corner are dereferenced without a test, so the layout must give both for this
    // widget; that is why the spec names "track" and "corner" in its entry.
    fill->Track = *fillLayout.Track;
    fill->CornerRadius = *fillLayout.Corner;
    fill->SetAmount(0);
    const Engine::WidgetLayout& tick = L()["Progress.Bar.Tick"];
    // The marks divide the bar into as many parts as there are levels to a chest, so changing that
    // constant moves them too.
    const int steps = Utilities::GameConst::NUMBER_LEVEL_MYSTERY;
    // Starts at 1 and stops before steps, so the two ends of the bar carry no mark: five steps
    // give four marks.
    for (int i = 1; i < steps; ++i) {
        Engine::WidgetLayout at = tick;
        // Only x is replaced; y, size and colour stay as the layout has them. Positions count from
        // the bar's centre, hence the minus one half: with a fill 400 wide and five steps, the
        // first mark falls at 400 * (0.2 - 0.5) = -120 and the last at 120. The width is the
        // fill's, not the frame's, so marks line up with the filled amount.
        at.Position.x = fillLayout.Size.x * (static_cast<float>(i) / static_cast<float>(steps) - 0.5f);
        Engine::Panel* mark = LayoutPanel(w, "Tick", &frame->Object(), at);
        mark->Shadow = false;
        mark->EdgeWidth = 0;
    }
    reward->progressObj = progress;
    reward->progressImage = fill;
    return progress;
}

void AddOpener(Engine::World& w, SceneObject* hudRoot, UI::MysteryRewardUI* reward,
               UI::RewardManagerUI* manager) {
    SceneObject* screen = LayoutBackdrop(w, "PopUpOpenChest", hudRoot, L()["Opener.Dim"]);
    auto* opener = screen->AddComponent<UI::RewardOpenerUI>();
    // The address is taken now, so a UseRewardConfig call made after the screens are built does
    // not reach them. Set the configuration first and keep it alive as long as the screens.
    opener->config = &RewardConfig();
    opener->weaponArtworks = ItemPictures(Utilities::StuffType::Weapon);
    opener->goldArtwork = [] { return RewardPicture(Data::RewardData{}, {}).Shapes; };
    // This entry is no widget: it carries two numbers, read by the names the spec gives it.
    const Engine::WidgetLayout& timing = L()["Opener.Timing"];
    opener->delayTime = timing.Value("delay_time");
    opener->interval = timing.Value("interval");
    // These links close the circle: the opener knows the result panel, and both the manager and
    // the result panel know the opener.
    opener->MysteryReward = reward;
    manager->panelOpenReward = opener;
    reward->RewardOpener = opener;

    SceneObject* panel = &LayoutPanel(w, "Panel", screen, L()["Opener.Panel"])->Object();
    LayoutLabel(w, "Title", panel, L()["Opener.Title"], "Mystery chest");
    // Both chests use the same layout entry, so the open one appears exactly where the closed one
    // stood.
    opener->closedOne = &AddChest(w, "ClosedChest", panel, L()["Opener.Chest"], false)->Object();
    opener->closedOne->GetComponent<UI::ChestView>()->Play(UI::ChestView::CHEST_ANIM_AVAILABLE);
    opener->openedOne = &AddChest(w, "OpenedChest", panel, L()["Opener.Chest"], true)->Object();

    // The reward rising out of the chest, large, before it settles on its tile.
    SceneObject* preview = &LayoutPanel(w, "Preview", panel, L()["Opener.Preview"])->Object();
    // LayoutPanel returned a Panel whose object was kept, so the panel is fetched back from it to
    // turn its shadow off.
    preview->GetComponent<Engine::Panel>()->Shadow = false;
    opener->previewerHolder = preview;
    opener->previewerIcon = AddWeaponPicture(w, preview);

    const Engine::WidgetLayout& tiles = L()["Opener.Tiles"];
    const Engine::WidgetLayout& tileLayout = L()["Opener.Tile"];
    const float gap = tiles.Value("gap");
    // The distance between the centres of neighbouring tiles, which is a tile's size plus the gap:
    // a tile 90 wide with a gap of 10 gives a step of 100.
    const Engine::Vec2 step{tileLayout.Size.x + gap, tileLayout.Size.y + gap};
    // The opener gets the same column count and step used to place the tiles below, so its own
    // arithmetic must agree with this grid.
    opener->TilesPerRow = TILE_COLUMNS;
    opener->TileStep = step.x;
    for (int row = 0; row < TILE_ROWS; ++row)
        for (int column = 0; column < TILE_COLUMNS; ++column) {
            Engine::WidgetLayout at = tileLayout;
            // Centres each row on the position of Opener.Tiles, while rows follow from it one step
            // apart. With three columns and a step of 100 the x offsets are -100, 0 and 100; with
            // four they are -150, -50, 50 and 150. Dividing by 2.0f keeps the half step that an
            // even count needs.
            at.Position = tiles.Position +
                          Engine::Vec2{(static_cast<float>(column) - (TILE_COLUMNS - 1) / 2.0f) * step.x,
                                       static_cast<float>(row) * step.y};
            const std::string name = "Tile" + std::to_string(row * TILE_COLUMNS + column);
            Engine::Panel* face = LayoutPanel(w, name.c_str(), panel, at);
            auto* tile = face->Object().AddComponent<UI::RewardItemUI>();
            tile->visual = AddWeaponPicture(w, &face->Object(), &L()["Opener.Tile.Picture"]);
            tile->Label = LayoutLabel(w, "Label", &face->Object(), L()["Opener.Tile.Label"], "+1 craft");
            // Tiles start hidden, and are switched off only after their picture and label are in
            // place.
            face->Object().SetActive(false);
            // Stored row by row, so an index in this list equals the number in the tile's name:
            // with three columns, the first tile of the second row is number 3.
            opener->rewardItems.emplace_back(tile);
        }

    SceneObject* buttons = LayoutNode(w, "Buttons", panel, L()["Opener.Buttons"]);
    const Engine::WidgetLayout& caption = L()["ButtonText"];
    opener->nextButton =
        LayoutButton(w, "NextLevel", buttons, L()["Opener.Buttons.NextLevel"], caption, "Next level", {});
    opener->HomeButton = LayoutButton(w, "Home", buttons, L()["Opener.Buttons.Home"], caption, "Upgrade", {});
    opener->watchAdsButton =
        LayoutButton(w, "WatchAds", buttons, L()["Opener.Buttons.WatchAds"], caption, "Video: 2nd chest", {});
    // The ways out start hidden as a group; the opener receives the holder, so one switch shows or
    // hides all three.
    buttons->SetActive(false);
    opener->buttonsHolder = buttons;
}

} // namespace

// Must cover each name read through L() in this screen's builders. Opener.Tile has no position
// because the grid loop computes it, whereas the tick lists one since its y is still used.
const Engine::ScreenSpec& RewardScreenSpec() {
    static const std::vector<std::string> BOX{"position", "size"};
    static const std::vector<std::string> FRAME{"position", "size", "color", "edge"};
    static const std::vector<std::string> TEXT{"position", "size", "color", "text_size"};
    static const std::vector<std::string> BUTTON{"position", "size", "color", "text_size"};
    static const Engine::ScreenSpec spec{
        SCREEN,
        {
            {"Dim", {"color"}},
            {"Panel", FRAME},
            {"Panel.Title", TEXT},
            // What the level earned (the fight report writes it).
            {"Panel.Stats", TEXT},
            {"Chest", BOX},
            {"Progress", BOX},
            {"Progress.Caption", TEXT},
            {"Progress.Bar", {"position", "size", "color", "edge", "corner"}},
            {"Progress.Bar.Fill", {"position", "size", "color", "track", "corner"}},
            // A mark at each fifth of the bar, over the fill.
            {"Progress.Bar.Tick", {"position", "size", "color", "corner"}},
            {"ButtonText", {"position"}},
            {"Buttons", BOX},
            {"Buttons.NextLevel", BUTTON},
            {"Buttons.Home", BUTTON},
            // The available chest's button, in the bar's place.
            {"Open", BUTTON},
            {"Opener.Dim", {"color"}},
            {"Opener.Panel", FRAME},
            {"Opener.Title", TEXT},
            {"Opener.Chest", BOX},
            {"Opener.Preview", {"position", "size", "color", "corner"}},
            // Seconds before the first reward (on top of the
            // interval) and between rewards.
            {"Opener.Timing", {"delay_time", "interval"}},
            // The first row's centre and the space between tiles.
            {"Opener.Tiles", {"position", "gap"}},
            {"Opener.Tile", {"size", "color", "edge", "corner"}},
            {"Opener.Tile.Picture", BOX},
            {"Opener.Tile.Label", TEXT},
            {"Opener.Buttons", BOX},
            {"Opener.Buttons.NextLevel", BUTTON},
            {"Opener.Buttons.Home", BUTTON},
            {"Opener.Buttons.WatchAds", BUTTON},
        }};
    return spec;
}

// Works from the outside in: the panel and its chest, then the Open button that carries the
// manager, and last the opener, which needs both the result component and the manager. The result
// component is returned so the caller can drive the screens.
UI::MysteryRewardUI* BuildRewardScreens(Engine::World& w, SceneObject* hudRoot) {
    SceneObject* screen = LayoutBackdrop(w, "PanelReward", hudRoot, L()["Dim"]);
    auto* reward = screen->AddComponent<UI::MysteryRewardUI>();
    reward->config = &RewardConfig();
    SceneObject* panel = &LayoutPanel(w, "Panel", screen, L()["Panel"])->Object();
    LayoutLabel(w, "Title", panel, L()["Panel.Title"], "Level complete!");
    LayoutLabel(w, "Stats", panel, L()["Panel.Stats"], "");

    UI::ChestView* chest = AddChest(w, "Chest", panel, L()["Chest"], false);
    auto* tap = chest->Object().AddComponent<Engine::TapArea>();
    // Tapping the chest and pressing the Open button lead to the same StartOpening call.
    tap->OnTap.Subscribe(tap, [reward] { reward->StartOpening(); });
    reward->theChest = chest;
    AddProgress(w, panel, reward);

    SceneObject* buttons = LayoutNode(w, "Buttons", panel, L()["Buttons"]);
    const Engine::WidgetLayout& caption = L()["ButtonText"];
    reward->nextLevelButton =
        LayoutButton(w, "NextLevel", buttons, L()["Buttons.NextLevel"], caption, "Next level", {});
    reward->goUpgradeButton = LayoutButton(w, "Home", buttons, L()["Buttons.Home"], caption, "Upgrade", {});
    buttons->SetActive(false);
    reward->buttons = buttons;

    Engine::Button* open = LayoutButton(w, "Open", panel, L()["Open"], caption, "Open the chest!", {});
    // The manager lives on the Open button's own object, which is switched off a few lines below,
    // so it starts on an inactive object.
    auto* manager = open->Object().AddComponent<UI::RewardManagerUI>();
    open->OnClick.Subscribe(open, [reward] { reward->StartOpening(); });
    open->Object().SetActive(false);
    reward->RewardManager = manager;

    AddOpener(w, hudRoot, reward, manager);
    return reward;
}

} // namespace Valdrin::Content
