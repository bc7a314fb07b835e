/*
 * Declares the layout keys of the achievements popup and builds it from them: the frame, a close
 * button, one row per achievement, and the checker that counts them. Each row is handed to both
 * the list, which places it, and the checker, which therefore works on the same objects the player
 * sees. Rows must be in the list before it is placed.
 */
#include "game/content/achievements_layout.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/filled_image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/content/layouts.hpp"
#include "game/content/ui_build.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/screens/achievement_checker.hpp"
#include "game/screens/achievement_item_ui.hpp"
#include "game/screens/popup.hpp"

namespace Valdrin::Content {

using Engine::SceneObject;
using Engine::World;

namespace {

// Used for both the spec and the layout lookup, so the two refer to the same screen.
const char* const SCREEN = "achievements";

// Builds one row and hands its widgets to the item component, which fills them in later; the texts
// given here are placeholders. The type number is cast straight to AchievementType, so the enum's
// values have to run from 0 in step with the caller's loop.
UI::AchievementItemUI* AddRow(World& w, SceneObject* parent, int type, const Engine::ScreenLayout& L) {
    SceneObject* row = w.CreateObject("Achievement" + std::to_string(type), parent);
    Rect(row, L["Row"]);
    AddPanel(row, L["Row"])->Shadow = false;
    auto* item = row->AddComponent<UI::AchievementItemUI>();
    item->type = static_cast<Utilities::AchievementType>(type);

    Engine::Label* name = AddText(w, row, "Name", "", L["Row.Name"]);
    name->Align = Engine::TextAlign::Left;
    item->nameText = name;

    SceneObject* bar = w.CreateObject("Progress", row);
    Rect(bar, L["Row.Bar"]);
    auto* fill = bar->AddComponent<Engine::FilledImage>();
    fill->Tint = L["Row.Bar"].Tint;
    // The track colour is read without a test, so the layout must supply one for Row.Bar. The
    // corner is tested first and may be absent.
    fill->Track = *L["Row.Bar"].Track;
    if (L["Row.Bar"].Corner) fill->CornerRadius = *L["Row.Bar"].Corner;
    item->progressFill = fill;

    Engine::Label* fraction = AddText(w, row, "Fraction", "0/0", L["Row.Fraction"]);
    fraction->Align = Engine::TextAlign::Left;
    item->progressValueText = fraction;

    // The row binds its own claim.
    Engine::Button* reward = AddButton(w, row, "Reward", "0", L["Row.Reward"], [] {});
    item->rewardButton = reward;
    // The button's caption is a label below it, so it is looked up there to let the item change
    // the reward shown.
    item->rewardText = reward->Object().GetComponentInChildren<Engine::Label>();
    item->dotNotify = AddDot(w, row, L["Row.Dot"]);
    return item;
}

} // namespace

// Names the keys each widget of this screen takes from the layout. A widget or value newly read by
// the builder needs its entry here too. Both statics are built on the first call, OWN before the
// spec made from it, and later calls return the same object.
const Engine::ScreenSpec& AchievementsScreenSpec() {
    const auto& TEXT = TextNeeds();
    const auto& BUTTON = TextNeeds();
    static const std::vector<Engine::WidgetSpec> OWN{
        // The first row's centre in the window and the step to the next row and column.
        {"Slots", {"first_x", "first_y", "step_x", "step_y", "rows_per_column"}},
        {"Row", {"size", "color", "corner"}},
        {"Row.Name", TEXT},
        {"Row.Bar", {"position", "size", "color", "track", "corner"}},
        {"Row.Fraction", TEXT},
        {"Row.Reward", BUTTON},
        {"Row.Dot", {"position", "size", "color"}},
        // The dot on the home screen's achievements button.
        {"HomeDot", {"position", "size", "color"}},
    };
    static const Engine::ScreenSpec spec = PopupScreenSpec(SCREEN, OWN);
    return spec;
}

UI::Popup* BuildAchievementsPopup(World& w, SceneObject* canvas, SceneObject* homeButton,
                                  std::function<void()> onClose) {
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    const PopupFrame frame = AddPopupFrame(w, canvas, Utilities::GameConst::POP_UP_ACHIEVEMENT, "ACHIEVEMENTS",
                                           L["Backdrop"], L["Window"], L["Title"]);
    SceneObject* window = frame.Window;
    // The callback is moved into the button, so onClose must not be used after this line.
    AddButton(w, window, "Close", "Close", L["Close"], std::move(onClose));

    auto* list = window->AddComponent<UI::AchievementList>();
    list->FirstSlot = {L["Slots"].Value("first_x"), L["Slots"].Value("first_y")};
    list->Step = {L["Slots"].Value("step_x"), L["Slots"].Value("step_y")};
    // The layout gives a plain number, and the cast cuts off any fraction: 4.9 would become 4
    // rows.
    list->RowsPerColumn = static_cast<int>(L["Slots"].Value("rows_per_column"));

    // The checker lives on the always-active canvas so the home dot follows counting while the
    // popup is closed.
    auto* checker = w.CreateObject("AchievementChecker", canvas)->AddComponent<UI::AchievementChecker>();
    // Rows are added in type order to both containers, so an index means the same achievement in
    // each: the row named Achievement3 is entry 3 of those added here.
    for (int type = 0; type < Utilities::GameConst::NUMBER_ACHIEVEMENT; ++type) {
        UI::AchievementItemUI* row = AddRow(w, window, type, L);
        row->List = list;
        list->Rows.emplace_back(row);
        checker->achievementItems.emplace_back(row);
    }
    // Placing needs the slot values set above and the complete set of rows, so it follows the
    // loop.
    list->Place();
    // Without a home button the popup still works, and the checker is simply given no dot.
    if (homeButton) checker->dotNotify = AddDot(w, homeButton, L["HomeDot"]);

    return MakePopup(frame);
}

} // namespace Valdrin::Content
