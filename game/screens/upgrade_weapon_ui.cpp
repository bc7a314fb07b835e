/*
 * Shows one weapon's upgrade state and carries out the purchase when the player presses upgrade.
 * Enabling the popup binds _weapon to the record of CurrentWeaponID, and InitData then fills every
 * label that depends on the level. EquipmentRules decides the purchase: success refills the screen
 * and raises an event, while a shortage shakes the button. A craft shortage is announced at once,
 * and a gold shortage leads to another popup after the shake.
 */
#include "game/screens/upgrade_weapon_ui.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/feedback/inform_manager.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/foundation/text_format.hpp"
#include "game/progression/equipment_rules.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/screen_transition.hpp"

namespace Valdrin::UI {

using Manager::EquipmentRules;
using Manager::PurchaseResult;
using Utilities::FormatText;
namespace GameConst = Utilities::GameConst;

void UpgradeWeaponUI::OnEnabled() {
    if (CurrentWeaponID < 0 || CurrentWeaponID >= GameConst::NUMBER_PLAYER_WEAPON) {
        Logger::ExtendLog::LogWarning("Open Upgrade Weapon with wrong ID");
        return;
    }
    _current = CurrentWeaponID;
    _weapon = Manager::WeaponDataHandler::Instance().GetWeaponData(_current);
    // InitData and Upgrade make this same test, so without a record they leave the labels and the
    // purchase alone.
    if (!_weapon) return;
    if (nameText) nameText->Text = _weapon->name;
    if (artwork && static_cast<size_t>(_current) < weaponArtworks.size())
        artwork->Shapes = weaponArtworks[static_cast<size_t>(_current)];
    InitData();
}

void UpgradeWeaponUI::InitData() {
    if (!_weapon) return;
    // Levels are stored from 0 and shown from 1, so a currentLevel of 4 is displayed as 5. Lookups
    // by level keep using the stored number.
    if (levelText) levelText->Text = FormatText(GameConst::LEVEL_TEXT, {_weapon->currentLevel + 1});
    // Copied before InitInformation, which prints it in the crafts line.
    _craftNumber = _weapon->currentCraft;
    InitInformation();
    UpdateUnstableContent(_weapon->reachMaxUpgrade);
}

void UpgradeWeaponUI::InitInformation() {
    _common = Utilities::GameHelper::GetCommonData(_current, _weapon->currentLevel);
    // At the top level there is no next price to write, and UpdateUnstableContent hides this
    // label.
    if (goldUpgradeText && !_weapon->reachMaxUpgrade)
        goldUpgradeText->Text = std::to_string(_common.goldUpgrade);
    if (craftRequireText)
        craftRequireText->Text = _weapon->reachMaxUpgrade        ? std::string("Top level reached")
                                 : _common.craftRequired <= 0 ? std::string("No crafts needed")
                                                              : FormatText("Crafts: {0}/{1}",
                                                                           {_craftNumber, _common.craftRequired});
    if (moreDescription)
        moreDescription->Text = EquipmentRules::WeaponDescription(_current, _weapon->currentLevel);
    if (damageText) damageText->Text = FormatText(GameConst::DAMAGE_TEXT, {_common.damage});
}

void UpgradeWeaponUI::UpdateUnstableContent(bool isReachMax) {
    // Being active should be the opposite of isReachMax, so equal values mean the button is in the
    // wrong state: active at the top level, or hidden below it. Otherwise nothing is switched.
    if (upgradeButton && upgradeButton->Object().ActiveSelf() == isReachMax)
        upgradeButton->Object().SetActive(!isReachMax);
    if (goldUpgradeText && goldUpgradeText->Object().ActiveSelf() == isReachMax)
        goldUpgradeText->Object().SetActive(!isReachMax);
}

void UpgradeWeaponUI::Upgrade() {
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
    if (!_weapon) return;
    const PurchaseResult result = EquipmentRules::UpgradeWeapon(_current);
    if (result == PurchaseResult::Done) {
        // The screen is refilled before the event goes out, so listeners run with the new level
        // already on display.
        InitData();
        OnWeaponUpgradeSucceed.Invoke(_current);
        return;
    }
    // Any other refusal ends here, with no shake and no message.
    if (result != PurchaseResult::NotEnoughCraft && result != PurchaseResult::NotEnoughGold) return;
    // Kept in a member because the shake's callback reads it later. It separates the two shortages
    // there, since both shake the button but only gold opens a popup.
    _reachCondition = result == PurchaseResult::NotEnoughGold;
    if (!_reachCondition)
        Manager::InformManager::Instance().CreateInform(Utilities::InformType::Warning,
                                                        "You need more craft to upgrade!");
    auto* rect = upgradeButton ? upgradeButton->GetComponent<Engine::RectTransform>() : nullptr;
    // Without a rect there is no shake, and so no callback to open the gold popup.
    if (!rect) return;
    // Bound to this showing: a popup closed (or closing) before the shake ends opens nothing.
    Engine::Ref<Popup> popup = GetComponent<Popup>();
    _upgradePunch.Restart(GetWorld(), *rect, Engine::UseOf(*this), [this, popup] {
        if (_reachCondition && popup && popup->IsVisible())
            ScreenTransition::Instance().OpenPopup(GameConst::POP_UP_NOT_ENOUGHT_GOLD);
    });
}

void UpgradeWeaponUI::Close() {
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
    ScreenTransition::Instance().Back();
}

} // namespace Valdrin::UI
