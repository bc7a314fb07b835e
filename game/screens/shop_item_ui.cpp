/*
 * Sells one shop item along two paths that meet in Claim. SpendGold pays through GoldRules and
 * claims inside its callback; WatchAds goes through the checks, shows a video and claims from
 * OnWatchAdsComplete. Both first refuse an item whose crafts would be of no use, so nothing is
 * paid for it. Claim itself checks no payment, so it must be called only after one.
 */
#include "game/screens/shop_item_ui.hpp"

#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/services/network.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/feedback/inform_manager.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/gold_rules.hpp"
#include "game/progression/offer_sheet.hpp"
#include "game/progression/video_allowance.hpp"
#include "game/progression/weapon_common_data.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "game/screens/reward_confirm.hpp"
#include "game/services/ads_manager.hpp"

#include <algorithm>
#include <string>

namespace Valdrin::UI::Misc {

using Manager::InformManager;
using Utilities::InformType;

namespace {

void Click() {
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
}

// An item whose every reward is crafts no weapon can still use (each at its top level, or holding
// what its upgrades still take) would sell nothing: it is refused before any payment.
bool SellsNothing(const std::vector<Data::RewardData>& rewards) {
    auto& records = Manager::WeaponDataHandler::Instance();
    // all_of is true for an empty list, so the first test keeps an item without rewards from being
    // refused here. A single reward of another type, such as gold, is enough to make the item
    // worth selling.
    return !rewards.empty() && std::all_of(rewards.begin(), rewards.end(), [&records](const Data::RewardData& r) {
        if (r.type != Utilities::RewardType::CraftWeapon) return false;
        const Data::WeaponData* weapon = records.GetWeaponData(r._id);
        // Useless once the crafts held cover all the remaining upgrades: if 10 are needed to reach
        // the top, holding 10 refuses the sale and holding 9 allows it. An id with no weapon data
        // counts as useless too.
        return !weapon || Data::CraftsToTop(r._id, weapon->currentLevel) <= weapon->currentCraft;
    });
}

// Tells the player why before returning true, so callers only have to leave.
bool RefusedAsUseless(const std::vector<Data::RewardData>& rewards) {
    if (!SellsNothing(rewards)) return false;
    InformManager::Instance().CreateInform(InformType::Information, "No spear can use these crafts now.");
    return true;
}

void TraceShop(int item, const char* by) {
    if (Engine::Trace::On()) Engine::Trace::Emit("shop", {{"item", item}, {"by", by}});
}

} // namespace

void ShopItemUI::OnFirstFrame() {
    if (goldToBuyText) goldToBuyText->Text = std::to_string(_goldToBuy);
    ShowVideosLeft();
    if (!rewardText) return;
    // Names come from the tables, which are filled only once the scene is built.
    rewardText->Text = RewardText.empty() ? Data::DescribeRewards(_listReward) : RewardText;
}

void ShopItemUI::SpendGold() {
    Click();
    if (_useReward && RefusedAsUseless(_listReward)) return;
    // The callback gives the goods as part of the payment. When Pay returns false, the gold button
    // shakes instead.
    if (Manager::GoldRules::Pay(_goldToBuy, [this] {
            TraceShop(_id, "gold");
            Claim();
        }))
        return;
    if (btnAction) _goldPunch.Restart(GetWorld(), *btnAction, Engine::UseOf(*this), nullptr);
}

void ShopItemUI::WatchAds() {
    Click();
    // Only reward items are tested, since an action item gives nothing from _listReward.
    if (_useReward && RefusedAsUseless(_listReward)) return;
    if (!Engine::Network::Current().IsReachable()) {
        InformManager::Instance().CreateInform(InformType::Warning, "Internet is not available!");
        return;
    }
    auto& ads = ThirdSDK::AdsManager::Instance();
    if (!ads.IsRewardedVidReady()) {
        InformManager::Instance().CreateInform(InformType::Information, "Ads is not ready. Try later.");
        return;
    }
    if (!Manager::VideoAllowance::Allows(Data::VideoPlacement::Shop, CoolDownItem())) {
        InformManager::Instance().CreateInform(InformType::Information, Manager::VideoAllowance::REFUSED_TEXT);
        return;
    }
    // Changed only after every refusal above has returned, so a refused press leaves both flags as
    // they were.
    GameplayUI::AllowPauseLogic = false;
    GameplayUI::AllowShowInters = false;
    // The card may be gone when the video is answered, so the callback tests this reference first.
    Engine::Ref<ShopItemUI> self = this;
    ads.ShowRewardedVid([self] {
        if (self) self->OnWatchAdsComplete();
    });
}

// An item giving gold at price 0 returns its own _id; the same item priced at 50 returns -1, as
// does one without gold. Allows, Spend and ButtonText must all be given this value, so that the
// check, the count and the caption concern the same item.
int ShopItemUI::CoolDownItem() const {
    const bool gold = std::any_of(_listReward.begin(), _listReward.end(),
                                  [](const Data::RewardData& r) { return r.type == Utilities::RewardType::Gold; });
    return gold && _goldToBuy == 0 ? _id : -1;
}

void ShopItemUI::ShowVideosLeft() {
    if (VideoText) VideoText->Text = Manager::VideoAllowance::ButtonText(Data::VideoPlacement::Shop, CoolDownItem());
}

void ShopItemUI::OnWatchAdsComplete() {
    Utilities::GameSaver::Exchange exchange; // every good of the item and the video's count, or none
    // Spent before the caption is refreshed, so the caption shows the new count. Claim runs while
    // the exchange is still in scope.
    Manager::VideoAllowance::Spend(Data::VideoPlacement::Shop, CoolDownItem());
    ShowVideosLeft();
    TraceShop(_id, "video");
    Claim();
}

// An action item runs its actions in order, skipping empty ones, and shows no confirmation from
// here. A reward item gives everything first, then shows one confirmation for the whole list,
// rising from this card; an empty list shows none.
void ShopItemUI::Claim() {
    if (!_useReward) {
        for (const auto& action : _actionReward)
            if (action) action();
        return;
    }
    for (const Data::RewardData& reward : _listReward)
        reward.Reward();
    if (!_listReward.empty()) ConfirmReward(GainOf(_listReward, _name), &Object());
}

} // namespace Valdrin::UI::Misc
