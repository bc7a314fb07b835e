/*
 * Draws one inventory card from the stored records and carries out its buttons. Kind and _id pick
 * the record, and nearly every method branches on Kind. Refresh is the one place that writes the
 * card's look; it runs on the first frame, on each subscribed event and after a watched video. The
 * button handlers change no widgets themselves: they ask EquipmentRules to buy, equip or count a
 * video, then confirm, warn or open a popup.
 */
#include "game/screens/item_card.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/shape_picture.hpp"
#include "game/feedback/inform_manager.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/text_format.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/equipment_rules.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "game/screens/reward_confirm.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/screens/stuff_info.hpp"
#include "game/screens/upgrade_weapon_ui.hpp"
#include "game/services/ads_manager.hpp"
#include "game/progression/video_allowance.hpp"

namespace Valdrin::UI {

using Manager::EquipmentRules;
using Manager::GameData;
using Manager::PurchaseResult;
using Manager::WeaponDataHandler;
using Utilities::FormatText;
namespace GameConst = Utilities::GameConst;
using Utilities::StuffType;

namespace {

// Sets the object only when its state differs, and ignores null, so a card can be built without
// some of its parts.
void Show(Engine::SceneObject* o, bool on) {
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}
template <class W> void Show(const Engine::Ref<W>& w, bool on) {
    if (w) Show(&w->Object(), on);
}
// Looks the id up in the sheet's own dictionary and gives null for an id without a row, which the
// caller has to test. The pointer refers into that dictionary, so nothing is copied.
template <class Row> const Row* RowOf(int id) {
    const auto& rows = Row::GetDictionary();
    const auto it = rows.find(id);
    return it == rows.end() ? nullptr : &it->second;
}

} // namespace

void ItemCard::OnFirstFrame() {
    // One handler for events of differing arguments: what changed does not matter, because Refresh
    // reads everything again.
    auto refresh = [this](auto&&...) { Refresh(); };
    GameData::OnGoldChange.Subscribe(this, refresh);
    GameData::OnWeaponChange.Subscribe(this, refresh);
    GameData::OnHelmetChange.Subscribe(this, refresh);
    GameData::OnShieldChange.Subscribe(this, refresh);
    GameData::OnNumberKilledChange.Subscribe(this, refresh);
    GameData::OnNumberHeadshotChange.Subscribe(this, refresh);
    WeaponDataHandler::OnUnlockWeapon.Subscribe(this, refresh);
    WeaponDataHandler::OnUnlockHelmet.Subscribe(this, refresh);
    WeaponDataHandler::OnUnlockShield.Subscribe(this, refresh);
    WeaponDataHandler::OnUpdateCraftSuccess.Subscribe(this, refresh);
    UpgradeWeaponUI::OnWeaponUpgradeSucceed.Subscribe(this, refresh);
    Refresh();
}

// A weapon without a record counts as not owned. OnViewedAds calls this before and after counting
// a video to see whether that video unlocked the item.
bool ItemCard::Owned() const {
    auto& records = WeaponDataHandler::Instance();
    switch (Kind) {
    case StuffType::Weapon: {
        const auto* weapon = records.GetWeaponData(_id);
        return weapon && weapon->isUnlock;
    }
    case StuffType::Helmet:
        return records.IsHelmetUnlockedAt(_id);
    case StuffType::Shield:
        return records.IsShieldUnlockedAt(_id);
    }
    return false;
}

bool ItemCard::Equipped() const {
    const auto& progress = GameData::Instance();
    switch (Kind) {
    case StuffType::Weapon:
        return progress.CurrentWeaponId() == _id;
    case StuffType::Helmet:
        return progress.CurrentHelmetId() == _id;
    case StuffType::Shield:
        return progress.CurrentShieldId() == _id;
    }
    return false;
}

bool ItemCard::CanAct() const {
    switch (Kind) {
    case StuffType::Weapon:
        return EquipmentRules::CanActOnWeapon(_id);
    case StuffType::Helmet:
        return EquipmentRules::CanUnlockHelmet(_id);
    case StuffType::Shield:
        return EquipmentRules::CanUnlockShield(_id);
    }
    return false;
}

// Gathers price and video counts per kind first, then fills the shared widgets once. When the
// record, or the sheet row of a helmet or shield, is not found, it returns before touching
// anything and the card keeps its previous look.
void ItemCard::Refresh() {
    auto& records = WeaponDataHandler::Instance();
    const bool owned = Owned();
    // A helmet sets only the price and leaves both video counts at 0; its video button is hidden
    // below.
    int price = 0, videos = 0, videosNeeded = 0;
    switch (Kind) {
    case StuffType::Weapon: {
        const auto* weapon = records.GetWeaponData(_id);
        if (!weapon) return;
        if (nameText) nameText->Text = weapon->name;
        // Levels as a player counts them, from 1.
        if (StrengthText) StrengthText->Text = FormatText(GameConst::LEVEL_TEXT, {weapon->currentLevel + 1});
        price = weapon->goldToUnlock;
        videos = weapon->currentAdsViewed;
        videosNeeded = weapon->numberAdsToUnlock;
        break;
    }
    case StuffType::Helmet: {
        auto* helmet = records.GetHelmetData(_id);
        const auto* row = RowOf<HelmetInfoSheet>(_id);
        if (!helmet || !row) return;
        if (nameText) nameText->Text = helmet->name;
        if (StrengthText) StrengthText->Text = FormatText(GameConst::BRAVE_TEXT_2, {row->hitCount});
        price = helmet->goldToUnlock;
        if (conditionText) {
            const auto& progress = GameData::Instance();
            // A helmet asks for kills or for headshots, not both: a kill target above 0 wins,
            // otherwise the headshot target is used. With a kill target of 50 and 30 kills, have
            // is 30, need is 50 and the unmet text is chosen; at exactly 50 the condition counts
            // as met.
            const bool kills = helmet->numberEnemyKilledToOpen > 0;
            const int have = kills ? progress.NumberKilledEnemy() : progress.NumberHeadshot();
            const int need = kills ? helmet->numberEnemyKilledToOpen : helmet->numberEnemyHeadshotToOpen;
            const bool met = have >= need;
            const char* text = kills ? (met ? GameConst::ENEMY_KILLED_CONDITION_MET_TEXT : GameConst::ENEMY_KILLED_CONDITION_TEXT)
                                     : (met ? GameConst::ENEMY_HEADSHOT_CONDITION_MET_TEXT
                                            : GameConst::ENEMY_HEADSHOT_CONDITION_TEXT);
            conditionText->Text = FormatText(text, {have, need});
        }
        break;
    }
    case StuffType::Shield: {
        const auto* shield = records.GetShieldData(_id);
        const auto* row = RowOf<ShieldInfoSheet>(_id);
        if (!shield || !row) return;
        if (nameText) nameText->Text = shield->name;
        if (StrengthText) StrengthText->Text = FormatText(GameConst::BRAVE_TEXT_2, {row->hitCount});
        price = shield->goldToUnlock;
        videos = shield->currentAdsViewed;
        videosNeeded = shield->numberAdsToUnlock;
        break;
    }
    }
    // From here on the widgets depend on ownership. A locked card shows the gold button plus
    // either the video button or, for a helmet, the condition; an owned card shows the equip
    // button, and a weapon the upgrade button too.
    if (artwork) artwork->Dimmed = !owned;
    Show(lockIcon.Get(), !owned);
    Show(goldUnlock, !owned);
    Show(adsUnlock, !owned && Kind != StuffType::Helmet);
    Show(conditionText, !owned && Kind == StuffType::Helmet);
    Show(equipButton, owned);
    Show(upgradeButton, owned && Kind == StuffType::Weapon);
    if (numberOfGoldToUnlock) numberOfGoldToUnlock->Text = std::to_string(price);
    if (currentAdsNumber)
        currentAdsNumber->Text = "Video " + FormatText("{0}/{1}", {videos, videosNeeded}) + "\n(" +
                                 Manager::VideoAllowance::LeftToday(Data::VideoPlacement::Unlock) + ")";
    const bool equipped = Equipped();
    // A weapon can be swapped but not taken off, so its button goes dead while it is equipped.
    // Helmets and shields toggle, so their button stays usable and changes its word instead. This
    // matches what SetEquip calls.
    if (Kind == StuffType::Weapon) {
        if (equipButton) equipButton->Interactable = !equipped;
        if (equipText) equipText->Text = equipped ? "Equipped" : "Equip";
    } else if (equipText) {
        equipText->Text = equipped ? "Take off" : "Equip";
    }
    Show(dotNotify.Get(), CanAct());
}

void ItemCard::Click() {
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
}

void ItemCard::Warn(const char* text) {
    Manager::InformManager::Instance().CreateInform(Utilities::InformType::Warning, text);
}

void ItemCard::UnlockByGold() {
    Click();
    // NoRecord is the starting value so that a Kind outside the switch ends quietly below, with no
    // confirmation and no shake.
    PurchaseResult result = PurchaseResult::NoRecord;
    switch (Kind) {
    case StuffType::Weapon:
        result = EquipmentRules::UnlockWeaponByGold(_id);
        break;
    case StuffType::Helmet:
        result = EquipmentRules::UnlockHelmetByGold(_id);
        break;
    case StuffType::Shield:
        result = EquipmentRules::UnlockShieldByGold(_id);
        break;
    }
    if (result == PurchaseResult::Done) ConfirmUnlock(goldUnlock.Get());
    // These results need no refusal: the item was just bought, is owned already, or does not
    // exist. Whatever passes this point was refused.
    if (result == PurchaseResult::Done || result == PurchaseResult::AlreadyOwned ||
        result == PurchaseResult::NoRecord)
        return;
    // Both kinds of refusal shake the gold button, but they explain themselves differently. An
    // unmet condition warns at once, and the shake's callback then does nothing; in the other case
    // the callback opens the popup about gold. The flag is captured by value because the callback
    // may run after this method has returned.
    const bool conditionMet = result != PurchaseResult::ConditionNotMet;
    if (!conditionMet) Warn("You need to reach condition to unlock!");
    auto* rect = goldUnlock ? goldUnlock->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) return;
    _goldPunch.Restart(GetWorld(), *rect, Engine::UseOf(*this), [conditionMet] {
        if (conditionMet) ScreenTransition::Instance().OpenPopup(GameConst::POP_UP_NOT_ENOUGHT_GOLD);
    });
}

void ItemCard::WatchAds() {
    Click();
    auto& ads = ThirdSDK::AdsManager::Instance();
    // Readiness is asked before the daily allowance, so a player with neither is told that the
    // video is not ready. Both refusals return before a video is shown, and nothing is spent.
    if (!ads.IsRewardedVidReady()) {
        Manager::InformManager::Instance().CreateInform(Utilities::InformType::Information,
                                                        "Ads is not ready. Try later.");
        return;
    }
    if (!Manager::VideoAllowance::Allows(Data::VideoPlacement::Unlock)) {
        Manager::InformManager::Instance().CreateInform(Utilities::InformType::Information,
                                                        Manager::VideoAllowance::REFUSED_TEXT);
        return;
    }
    // The callback holds a Ref and tests it before the call, since the card may not last as long
    // as the video.
    Engine::Ref<ItemCard> self = this;
    ads.ShowRewardedVid([self] {
        if (self) self->OnViewedAds();
    });
}

void ItemCard::OnViewedAds() {
    // The allowance is spent here, when the video reports back, and not in WatchAds, so asking for
    // a video costs nothing by itself.
    Manager::VideoAllowance::Spend(Data::VideoPlacement::Unlock);
    // Ownership is noted before the video is counted, so only the video that completes the count
    // brings the confirmation. With 3 videos needed, the first two leave the item locked; the
    // third turns Owned from false to true.
    const bool owned = Owned();
    if (Kind == StuffType::Weapon)
        EquipmentRules::WeaponVideoWatched(_id);
    else if (Kind == StuffType::Shield)
        EquipmentRules::ShieldVideoWatched(_id);
    if (!owned && Owned()) ConfirmUnlock(adsUnlock.Get());
    // Shows the new video count and what is left today even when this video unlocked nothing.
    Refresh();
}

// Builds a reward of one item with this card's id and hands over where it starts and where it
// lands. The start falls back to the card itself when there is no button; without artwork the
// target is null.
void ItemCard::ConfirmUnlock(const Engine::Button* pressed) {
    const Utilities::RewardType type = Kind == StuffType::Weapon   ? Utilities::RewardType::UnlockWeapon
                                       : Kind == StuffType::Helmet ? Utilities::RewardType::UnlockHelmet
                                                                   : Utilities::RewardType::UnlockShield;
    // The card now holds what was bought: the confirmation lands on its picture.
    ConfirmReward(GainOf(Data::RewardData{type, _id, 1}), pressed ? &pressed->Object() : &Object(),
                  artwork ? &artwork->Object() : nullptr);
}

void ItemCard::SetEquip() {
    Click();
    switch (Kind) {
    case StuffType::Weapon:
        // Equipping a weapon replaces the current one, while the same button takes a worn helmet
        // or shield off again.
        EquipmentRules::EquipWeapon(_id);
        break;
    case StuffType::Helmet:
        EquipmentRules::ToggleHelmet(_id);
        break;
    case StuffType::Shield:
        EquipmentRules::ToggleShield(_id);
        break;
    }
}

void ItemCard::OnClickUpgrade() {
    Click();
    if (Kind != StuffType::Weapon) return;
    // The popup is opened by name only, so the weapon it is meant for is left in this shared field
    // first. Setting it after OpenPopup could show the weapon chosen before.
    UpgradeWeaponUI::CurrentWeaponID = _id;
    ScreenTransition::Instance().OpenPopup(GameConst::POP_UP_UPGRADE);
}

void ItemCard::OnClickSelfInfo() {
    Click();
    // The id is handed over the same way, before opening; the kind travels in the popup's name
    // instead.
    StuffInfo::CurrentID = _id;
    ScreenTransition::Instance().OpenPopup(StuffInfo::PopupName(Kind));
}

} // namespace Valdrin::UI
