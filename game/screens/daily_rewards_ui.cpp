/*
 * Draws the daily rewards popup from the shared calendar and the offer sheet. No claim state is
 * kept here: Refresh() derives the tiles and the button from the calendar when the popup is
 * enabled, when availability changes and after a claim.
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
    // The event reports later changes, so the present state is drawn once by hand.
    Refresh();
}

void DailyRewardsUI::Refresh() {
    const Engine::DailyRewardsCalendar& calendar = ThirdSDK::InitDailyRewards::Instance().Calendar();
    const bool waiting = calendar.AvailableRewards() > 0;
    const int current = calendar.CurrentDay();
    const auto& sheet = Data::Offers().Daily.Days;
    for (size_t i = 0; i < Days.size(); ++i) {
        const DayTile& tile = Days[i];
        const int day = static_cast<int>(i);
        // A tile beyond the end of the sheet keeps the text it has.
        if (tile.Rewards && i < sheet.size()) tile.Rewards->Text = Data::DescribeRewards(sheet[i]);
        // Today's claim of the cycle's last day sends the turn back to day 1: the whole cycle is taken.
        const bool taken = day < current || (!waiting && current == 0);
        // With the current day at 3, tiles 0 to 2 are ticked. At 0, either all are ticked or,
        // while a reward waits, none.
        if (tile.DoneMark && tile.DoneMark->ActiveSelf() != taken) tile.DoneMark->SetActive(taken);
        if (tile.Panel) tile.Panel->Edge = waiting && day == current ? TodayEdge : DayEdge;
    }
    if (ClaimButton) ClaimButton->Interactable = waiting;
    if (ClaimText) ClaimText->Text = waiting ? CLAIM_TEXT : CLAIMED_TEXT;
}

void DailyRewardsUI::Claim() {
    Click();
    ThirdSDK::InitDailyRewards::Instance().Claim();
    // Redraws even if the claim raised no availability event.
    Refresh();
}

void DailyRewardsUI::OnClose() {
    Click();
    ScreenTransition::Instance().Back();
}

} // namespace Valdrin::UI
