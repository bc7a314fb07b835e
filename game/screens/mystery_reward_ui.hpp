#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/tween.hpp"

namespace Engine {
class Button;
class FilledImage;
class SceneObject;
} // namespace Engine

namespace Valdrin::Data::Scriptable {
struct RewardConfigData;
}

namespace Valdrin::UI {

class ChestView;
class RewardManagerUI;
class RewardOpenerUI;

// The panel after every won level: a bar fills a fifth per won level towards the mystery chest,
// then either the two ways on (the next level; home with the inventory open) or, when a chest is
// owed, the chest glowing with its button (RewardManagerUI) that opens it in the chest opening
// screen (RewardOpenerUI).
//
// Chests are earned when the level is raised, not when this panel shows (see MysteryChests): a
// showing never makes a chest, and a chest left unopened by a closed game is offered by the next
// showing.
class MysteryRewardUI : public Engine::Component {
public:
    static constexpr float FILL_DELAY = 0.1f;
    static constexpr float FILL_SECONDS = 0.5f;

    const Data::Scriptable::RewardConfigData* config = nullptr;
    Engine::Ref<Engine::SceneObject> progressObj;
    Engine::Ref<Engine::FilledImage> progressImage;
    Engine::Ref<ChestView> theChest;
    Engine::Ref<Engine::Button> nextLevelButton;
    Engine::Ref<Engine::Button> goUpgradeButton;
    Engine::Ref<Engine::SceneObject> buttons;
    Engine::Ref<RewardManagerUI> RewardManager;
    Engine::Ref<RewardOpenerUI> RewardOpener;

    // Opens the available chest (a tap on it or on its button); nothing when none is available.
    void StartOpening();
    void OnClickNextLevel();
    void OnClickGoUpgrade();

    bool IsChestAvailable() const { return _available; }
    bool ButtonsShown() const;
    // The level just won, counted from 0.
    int Level() const { return _level; }

protected:
    void OnFirstFrame() override;
    void OnEnabled() override;

private:
    void Init();
    void PrepareReward();
    void Click();

    int _level = 0;
    bool _available = false;
    Engine::TweenHandle _fill;
};

} // namespace Valdrin::UI
