#pragma once

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/shape_picture.hpp"
#include "game/progression/weapon_common_data.hpp"
#include "game/screens/button_shake.hpp"

#include <vector>

namespace Engine {
class Button;
class Label;
} // namespace Engine

namespace Valdrin::Data {
class WeaponData;
}

namespace Valdrin::UI {

// The upgrade screen "PopUpUpgrade": one weapon's picture, name, level, damage and effect, the
// price of the next level and the crafts it has against those required, and the button that
// raises the level when both suffice. A refusal for gold shakes the button and then opens
// "PopUpNotEnoughGold" unless the popup was closed meanwhile.
class UpgradeWeaponUI : public Engine::Component {
public:
    static inline int CurrentWeaponID = -1;
    static inline Engine::Event<int> OnWeaponUpgradeSucceed;

    Engine::Ref<Engine::ShapePicture> artwork;
    // One picture per weapon id.
    std::vector<std::vector<Engine::PictureShape>> weaponArtworks;
    Engine::Ref<Engine::Label> nameText;
    Engine::Ref<Engine::Label> levelText;
    Engine::Ref<Engine::Label> damageText;
    Engine::Ref<Engine::Label> moreDescription;
    Engine::Ref<Engine::Label> goldUpgradeText;
    Engine::Ref<Engine::Label> craftRequireText;
    Engine::Ref<Engine::Button> upgradeButton;

    void Upgrade();
    void Close();
    void InitData();
    int Current() const { return _current; }

protected:
    void OnEnabled() override;

private:
    void InitInformation();
    void UpdateUnstableContent(bool isReachMax);

    int _current = -100;
    int _craftNumber = 0;
    Data::WeaponCommonData _common;
    Data::WeaponData* _weapon = nullptr;
    ButtonShake _upgradePunch;
    bool _reachCondition = false;
};

} // namespace Valdrin::UI
