/*
 * Builds the daily rewards popup from the layout sheet and the calendar's list of days, then hands
 * the finished widgets to the screen component that runs it. That component is created before the
 * buttons because their callbacks hold a reference to it. The tiles start without reward text and
 * with their taken badge hidden, and the component receives both to fill in. The home marker is
 * separate: its keeper sits on the canvas and holds only the dot.
 */
#include "game/content/daily_rewards_layout.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/content/layouts.hpp"
#include "game/content/ui_build.hpp"
#include "game/progression/offer_sheet.hpp"
#include "game/screens/daily_rewards_ui.hpp"
#include "game/screens/popup.hpp"
#include "game/services/integration_daily_rewards.hpp"

#include <string>

namespace Valdrin::Content {

using Engine::Label;
using Engine::Panel;
using Engine::SceneObject;
using Engine::World;

namespace {

const char* const SCREEN = "daily";

} // namespace

// Both statics are built on the first call. Backdrop, Window, Title and Close are read by the
// builder too but aren't in this list, which leaves them to PopupScreenSpec.
const Engine::ScreenSpec& DailyRewardsScreenSpec() {
    const auto& TEXT = TextNeeds();
    const auto& BUTTON = TextNeeds();
    static const std::vector<Engine::WidgetSpec> OWN{
        // The first day's centre in the window and the step to the next.
        {"Slots", {"first_x", "y", "step_x"}},
        {"Day", {"size", "color", "corner", "edge"}},
        // The edge of the day whose reward waits.
        {"Day.Today", {"color"}},
        {"Day.Title", TEXT},
        {"Day.Rewards", TEXT},
        {"Day.Done", {"position", "size", "color", "corner", "text_size"}},
        {"Claim", BUTTON},
        // The marker on the home screen's button.
        {"HomeDot", {"position", "size", "color"}},
    };
    static const Engine::ScreenSpec spec = PopupScreenSpec(SCREEN, OWN);
    return spec;
}

UI::Popup* BuildDailyRewardsPopup(World& w, SceneObject* canvas, SceneObject* homeButton) {
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    const PopupFrame frame =
        AddPopupFrame(w, canvas, DAILY_REWARDS_POPUP_NAME, "DAILY REWARDS", L["Backdrop"], L["Window"], L["Title"]);
    SceneObject* window = frame.Window;
    auto* screen = frame.Root->AddComponent<UI::DailyRewardsUI>();
    Engine::Ref<UI::DailyRewardsUI> ref = screen;
    // The callback tests the reference before using it, so a press after the screen is gone does
    // nothing. Claim below follows the same rule.
    AddButton(w, window, "Close", "Close", L["Close"], [ref] {
        if (ref) ref->OnClose();
    });
    const Engine::WidgetLayout& day = L["Day"];
    // Edge is dereferenced without a test, so the Day entry must carry an edge, as the spec lists.
    screen->DayEdge = *day.Edge;
    screen->TodayEdge = L["Day.Today"].Tint;
    const size_t count = Data::Offers().Daily.Days.size();
    for (size_t i = 0; i < count; ++i) {
        SceneObject* tile = w.CreateObject("Day" + std::to_string(i + 1), window);
        // The position is set after Rect has applied the Day entry, so the slot wins. With first_x
        // -300 and step_x 100 the third tile, i = 2, stands at x -100. The tiles form a single row
        // that never wraps, so a longer calendar needs a smaller step.
        Rect(tile, day)->AnchoredPosition = {L["Slots"].Value("first_x") + L["Slots"].Value("step_x") * i,
                                             L["Slots"].Value("y")};
        Panel* panel = AddPanel(tile, day);
        panel->Shadow = false;
        AddText(w, tile, "Title", "Day " + std::to_string(i + 1), L["Day.Title"]);
        Label* rewards = AddText(w, tile, "Rewards", "", L["Day.Rewards"]);
        rewards->Bold = false;
        rewards->Wrap = true;
        rewards->Vertical = Engine::VerticalAlign::Top;
        SceneObject* done = w.CreateObject("Done", tile);
        Rect(done, L["Day.Done"]);
        AddPanel(done, L["Day.Done"])->Shadow = false;
        AddLabel(w, done, "Text", "TAKEN", L["Day.Done"].TextSize,
                 L["Day.Done"].TextTint.value_or(Engine::Color{}));
        done->SetActive(false);
        // Added in calendar order, so Days[i] belongs to the tile titled i + 1.
        screen->Days.push_back({panel, rewards, done});
    }
    Engine::Button* claim = AddButton(w, window, "Claim", UI::DailyRewardsUI::CLAIM_TEXT, L["Claim"], [ref] {
        if (ref) ref->Claim();
    });
    screen->ClaimButton = claim;
    // The caption is found among the button's children, so this has to follow AddButton.
    screen->ClaimText = claim->Object().GetComponentInChildren<Label>();

    // The marker's keeper lives on the always-active canvas, so the marker follows the calendar
    // while the popup is closed.
    if (homeButton) {
        // Without a home button neither the dot nor its keeper is made, and the popup itself is
        // unaffected.
        SceneObject* dot = w.CreateObject("Dot", homeButton);
        Rect(dot, L["HomeDot"]);
        Panel* dotPanel = AddPanel(dot, L["HomeDot"]);
        // Half the width makes a circle as long as the layout gives the dot equal sides.
        dotPanel->CornerRadius = L["HomeDot"].Size.x / 2;
        dotPanel->Shadow = false;
        w.CreateObject("DailyRewardsMarker", canvas)
            ->AddComponent<Utilities::IntegrationDailyRewards>()
            ->_dailyRewardsGO = dot;
    }

    return MakePopup(frame);
}

} // namespace Valdrin::Content
