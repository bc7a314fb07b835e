#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

#include <vector>

namespace Engine {
class SceneObject;
class ScrollView;
} // namespace Engine

namespace Valdrin::Role {
class PlayerEquipment;
}

namespace Valdrin::UI {

class ItemCard;

// One tab of a tabbed panel: its highlight, its content and the list to scroll back when chosen.
struct TabItem {
    Engine::Ref<Engine::SceneObject> focusItem;
    Engine::Ref<Engine::SceneObject> tabObject;
    bool scrollToOriginWhenFocus = true;
    Engine::Ref<Engine::ScrollView> scroll;

    void SetActive(bool active);
};

// The inventory's content: three tabs of cards (weapons, helmets, shields), and the home figure
// kept wearing what is equipped.
class InventoryUI : public Engine::Component {
public:
    Engine::Ref<Role::PlayerEquipment> _playerEquipment;
    std::vector<TabItem> tabs;
    std::vector<Engine::Ref<ItemCard>> weaponUIItems;
    std::vector<Engine::Ref<ItemCard>> helmetUIItems;
    std::vector<Engine::Ref<ItemCard>> shieldUIItems;

    void SelectTab(int index);
    int CurrentTab() const { return _currentTab; }
    void OnEquipWeapon();
    void OnEquipHelmet();
    void OnEquipShield();

protected:
    void OnFirstFrame() override;

private:
    int _currentTab = 0;
};

// The dots: one on each tab holding an item the player can buy or upgrade now, and the main dot
// on the inventory button when any tab has one. Every tab is worked out again over all its items
// on every change of gold, crafts, kills, headshots, unlocks or levels.
class InventoryChecker : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> mainDot;
    Engine::Ref<Engine::SceneObject> tabWeaponDot;
    Engine::Ref<Engine::SceneObject> tabHelmetDot;
    Engine::Ref<Engine::SceneObject> tabShieldDot;

    bool WeaponGotNotify() const { return _tabWeaponGotNotify; }
    bool HelmetGotNotify() const { return _tabHelmetGotNotify; }
    bool ShieldGotNotify() const { return _tabShieldGotNotify; }
    void Recompute();

protected:
    void OnFirstFrame() override;

private:
    bool _tabWeaponGotNotify = false;
    bool _tabHelmetGotNotify = false;
    bool _tabShieldGotNotify = false;
};

} // namespace Valdrin::UI
