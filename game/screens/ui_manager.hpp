#pragma once

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/tween.hpp"
#include "engine/core/component.hpp"

#include <functional>

namespace Engine {
class Label;
class RectTransform;
class SceneObject;
} // namespace Engine

namespace Valdrin::UI {

class InventorySlide;
class Popup;

// The home screen: gold and level, the sliding inventory with its two companions (the more-gold
// button and the logo, which swap sides as it opens), the settings, achievements, shop and
// daily rewards popups, and the play button that starts a fight.
class UIManager : public Engine::Component {
public:
    static constexpr float GOLD_COUNT_SECONDS = 0.3f;
    static constexpr float INVENTORY_DELAY = 0.1f;
    static constexpr const char* LEVEL_FORMAT = "LEVEL: {0}";

    Engine::Ref<Engine::Label> goldText;
    Engine::Ref<Engine::Label> levelText;
    Engine::Ref<Engine::SceneObject> player;
    Engine::Ref<Engine::SceneObject> playerDestination;
    float moveTime = 0.4f;
    Engine::Ref<InventorySlide> inventory;
    Engine::Ref<Engine::RectTransform> moreGoldBtnTrans;
    Engine::Ref<Engine::RectTransform> logoTrans;
    // Where a reward's confirmation flies: gold to the coin, goods to the inventory button.
    Engine::Ref<Engine::RectTransform> goldCoinTrans;
    Engine::Ref<Engine::RectTransform> inventoryButtonTrans;
    Engine::Ref<Popup> SettingsPopUp;
    Engine::Ref<Popup> AchievementPopUp;
    Engine::Ref<Popup> ShopPopUp;
    Engine::Ref<Popup> DailyRewardsPopUp;

    // Set by the reward screen's upgrade button: the next home screen opens its inventory.
    static inline bool TriggerOpenInventory = false;

    void OnGoldChange(int valueChange);
    void OnInventoryOpen();
    void OnInventoryClose();
    void OpenSettings();
    void OpenAchievement();
    void OpenShop();
    void OpenDailyRewards();
    void ClosePopUp();
    // White over dark backgrounds, black over light ones.
    void ChangeColorGoldText(bool highlightInDarkness);
    void OnPlay();

protected:
    void OnFirstFrame() override;

private:
    void Click();
    void OpenPopUp(Popup* popup);
    void SlideX(Engine::RectTransform& rect, float x, Engine::Ease ease, std::function<void()> done = nullptr);

    Engine::Vec2 _playerOriginPosition;
    float _moreGoldOriginX = 0;
    float _logoOriginX = 0;
    Engine::TweenHandle _goldCount;
};

} // namespace Valdrin::UI
