#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/foundation/enums.hpp"
#include "game/screens/button_shake.hpp"

namespace Engine {
class Button;
class Label;
class SceneObject;
class ShapePicture;
} // namespace Engine

namespace Valdrin::UI {

// One card of the inventory: a weapon, helmet or shield with its picture, name and strength,
// whether it is owned, the ways to get it (gold; rewarded videos for weapons and shields; kills or
// headshots for helmets), equipping, and for weapons the upgrade screen. The card reads its record
// afresh on every change of gold, crafts, unlocks, upgrades or equipment, so it never goes stale.
class ItemCard : public Engine::Component {
public:
    Utilities::StuffType Kind = Utilities::StuffType::Weapon;
    int _id = 0;

    Engine::Ref<Engine::ShapePicture> artwork;
    Engine::Ref<Engine::Label> nameText;
    Engine::Ref<Engine::Label> StrengthText;
    Engine::Ref<Engine::Label> conditionText;
    Engine::Ref<Engine::Label> numberOfGoldToUnlock;
    Engine::Ref<Engine::Label> currentAdsNumber;
    Engine::Ref<Engine::Label> equipText;
    Engine::Ref<Engine::SceneObject> lockIcon;
    Engine::Ref<Engine::SceneObject> dotNotify;
    Engine::Ref<Engine::Button> goldUnlock;
    Engine::Ref<Engine::Button> adsUnlock;
    Engine::Ref<Engine::Button> equipButton;
    Engine::Ref<Engine::Button> upgradeButton;

    int ID() const { return _id; }
    // Re-reads the record and shows it.
    void Refresh();
    // Whether the dot is lit: the item can be bought, or (a weapon) upgraded, now.
    bool CanAct() const;

    void UnlockByGold();
    void WatchAds();
    void OnViewedAds();
    void SetEquip();
    void OnClickUpgrade();
    void OnClickSelfInfo();

protected:
    void OnFirstFrame() override;

private:
    bool Owned() const;
    bool Equipped() const;
    void Warn(const char* text);
    // What was just unlocked, flying from the button pressed onto the card's picture.
    void ConfirmUnlock(const Engine::Button* pressed);
    void Click();

    ButtonShake _goldPunch;
};

} // namespace Valdrin::UI
