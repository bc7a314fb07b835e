/*
 * Shows the daily rewards calendar as a row of tiles and passes the player's claim on to it. The
 * screen keeps no progress of its own: Refresh reads the calendar again and rewrites the tiles and
 * button, whether called on enabling, on a change in availability or after a claim.
 */
#include "game/screens/daily_rewards_ui.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/services/daily_rewards.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/progression/offer_sheet.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/services/init_daily_rewards.hpp"

#include <string>

namespace Valdrin::UI {

namespace {

void Click() {
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
}

} // namespace

void DailyRewardsUI::OnEnabled() {
    ThirdSDK::InitDailyRewards::Instance().Calendar().OnAvailableChanged.SubscribeWhileLive(
        this, [this](int) { Refresh(); });
    // The subscription reports later changes only, so the present state is drawn here.
    Refresh();
}

void DailyRewardsUI::Refresh() {
    const Engine::DailyRewardsCalendar& calendar = ThirdSDK::InitDailyRewards::Instance().Calendar();
    const bool waiting = calendar.AvailableRewards() > 0;
    // Days count from 0. With day 3 waiting, tiles 0 to 2 are marked done and tile 3 gets today's
    // edge; once nothing is waiting, no tile has that edge.
    const int current = calendar.CurrentDay();
    const auto& sheet = Data::Offers().Daily.Days;
    for (size_t i = 0; i < days.size(); ++i) {
        const DayTile& tile = days[i];
        const int day = static_cast<int>(i);
        if (tile.rewards && i < sheet.size()) tile.rewards->Text = Data::DescribeRewards(sheet[i]);
        // Today's claim of the cycle's last day sends the turn back to day 1: the whole cycle is taken.
        const bool taken = day < current || (!waiting && current == 0);
        if (tile.doneMark && tile.doneMark->ActiveSelf() != taken) tile.doneMark->SetActive(taken);
        if (tile.panel) tile.panel->Edge = waiting && day == current ? todayEdge : dayEdge;
    }
    if (claimButton) claimButton->Interactable = waiting;
    if (claimText) claimText->Text = waiting ? CLAIM_TEXT : CLAIMED_TEXT;
}

void DailyRewardsUI::Claim() {
    Click();
    ThirdSDK::InitDailyRewards::Instance().Claim();
    Refresh();
}

void DailyRewardsUI::OnClose() {
    Click();
    ScreenTransition::Instance().Back();
}

} // namespace Valdrin::UI
