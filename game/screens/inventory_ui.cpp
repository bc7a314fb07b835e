/*
 * Keeps the home figure dressed as GameData says, switches the inventory's tabs and works out the
 * notification dots. InventoryUI hears of an equipment change by event, reads the current id back
 * from GameData and hands it to the player's equipment. InventoryChecker hears of changes that can
 * make an item affordable or unlockable, asks EquipmentRules about the items and lights the dots.
 * The two share no state; each subscribes on its first frame and then runs its own handlers once,
 * since events tell only of later changes.
 */
#include "game/screens/inventory_ui.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/scroll_view.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/equipment_rules.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "game/screens/item_card.hpp"
#include "game/screens/upgrade_weapon_ui.hpp"

namespace Valdrin::UI {

using Manager::EquipmentRules;
using Manager::GameData;
using Manager::WeaponDataHandler;
namespace GameConst = Utilities::GameConst;

namespace {
// An empty reference is skipped, so a dot or highlight may be left unset, and an object already in
// the wanted state is not set again.
void Switch(const Engine::Ref<Engine::SceneObject>& o, bool on) {
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}
} // namespace

// The state of focusItem alone tells whether the tab is open. Choosing an open tab again therefore
// leaves its list where the player scrolled it, and a tab without a focusItem does nothing at all.
void TabItem::SetActive(bool active) {
    if (!focusItem) return;
    if (active) {
        if (focusItem->ActiveSelf()) return;
        focusItem->SetActive(true);
        Switch(tabObject, true);
        // A list runs left to right from position 0, or top to bottom from position 0.
        if (scrollToOriginWhenFocus && scroll) scroll->SetNormalizedPosition(0);
    } else if (focusItem->ActiveSelf()) {
        focusItem->SetActive(false);
        Switch(tabObject, false);
    }
}

void InventoryUI::OnFirstFrame() {
    GameData::OnWeaponChange.Subscribe(this, [this] { OnEquipWeapon(); });
    GameData::OnHelmetChange.Subscribe(this, [this] { OnEquipHelmet(); });
    GameData::OnShieldChange.Subscribe(this, [this] { OnEquipShield(); });
    OnEquipWeapon();
    OnEquipHelmet();
    OnEquipShield();
}

void InventoryUI::SelectTab(int index) {
    // _currentTab starts at 0, so SelectTab(0) on a fresh panel returns here without a sound; the
    // first tab has to be open already. The sign is tested before the cast, which would turn a
    // negative index into a huge one.
    if (index == _currentTab || index < 0 || static_cast<size_t>(index) >= tabs.size()) return;
    _currentTab = index;
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
    for (size_t i = 0; i < tabs.size(); ++i)
        tabs[i].SetActive(static_cast<int>(i) == index);
}

void InventoryUI::OnEquipWeapon() {
    if (_playerEquipment) _playerEquipment->ChangeWeapon(GameData::Instance().CurrentWeaponId());
}

void InventoryUI::OnEquipHelmet() {
    if (!_playerEquipment) return;
    const int h = GameData::Instance().CurrentHelmetId();
    // A negative id means nothing is worn, so the piece is taken off. The weapon handler has no
    // such branch and passes its id straight on.
    if (h < 0)
        _playerEquipment->RemoveHelmet();
    else
        _playerEquipment->ChangeHelmet(h);
}

void InventoryUI::OnEquipShield() {
    if (!_playerEquipment) return;
    const int s = GameData::Instance().CurrentShieldId();
    if (s < 0)
        _playerEquipment->RemoveShield();
    else
        _playerEquipment->ChangeShield(s);
}

void InventoryChecker::OnFirstFrame() {
    // Takes whatever arguments an event carries and ignores them, so one handler fits events of
    // different signatures.
    auto recompute = [this](auto&&...) { Recompute(); };
    GameData::OnGoldChange.Subscribe(this, recompute);
    GameData::OnNumberKilledChange.Subscribe(this, recompute);
    GameData::OnNumberHeadshotChange.Subscribe(this, recompute);
    WeaponDataHandler::OnUnlockWeapon.Subscribe(this, recompute);
    WeaponDataHandler::OnUnlockHelmet.Subscribe(this, recompute);
    WeaponDataHandler::OnUnlockShield.Subscribe(this, recompute);
    WeaponDataHandler::OnUpdateCraftSuccess.Subscribe(this, recompute);
    UpgradeWeaponUI::OnWeaponUpgradeSucceed.Subscribe(this, recompute);
    Recompute();
}

void InventoryChecker::Recompute() {
    _tabWeaponGotNotify = _tabHelmetGotNotify = _tabShieldGotNotify = false;
    // The flag is both the result and the stop: the first item that qualifies ends the loop, as
    // one is enough to light the dot. This works only because the flags are cleared just above.
    for (int id = 0; id < GameConst::NUMBER_PLAYER_WEAPON && !_tabWeaponGotNotify; ++id)
        _tabWeaponGotNotify = EquipmentRules::CanActOnWeapon(id);
    for (int id = 0; id < GameConst::NUMBER_HELMET && !_tabHelmetGotNotify; ++id)
        _tabHelmetGotNotify = EquipmentRules::CanUnlockHelmet(id);
    for (int id = 0; id < GameConst::NUMBER_SHIELD && !_tabShieldGotNotify; ++id)
        _tabShieldGotNotify = EquipmentRules::CanUnlockShield(id);
    Switch(tabWeaponDot, _tabWeaponGotNotify);
    Switch(tabHelmetDot, _tabHelmetGotNotify);
    Switch(tabShieldDot, _tabShieldGotNotify);
    Switch(mainDot, _tabWeaponGotNotify || _tabHelmetGotNotify || _tabShieldGotNotify);
}

} // namespace Valdrin::UI
