#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/interval_timer.hpp"
#include "engine/timing/scheduler.hpp"
#include "engine/timing/tween.hpp"
#include "engine/ui/shape_picture.hpp"

#include <functional>
#include <vector>

namespace Engine {
class Button;
class SceneObject;
} // namespace Engine

namespace Valdrin::Data::Scriptable {
struct RewardConfigData;
}

namespace Valdrin::UI {

class MysteryRewardUI;
class RewardItemUI;

// The chest opening screen: shown, it opens the oldest chest owed (MysteryChests) and shows its
// rewards one after the other, each a weapon's craft on a tile, then the ways on: the next level,
// home with the inventory open, and once per showing a second chest for a rewarded video. Shown
// with no chest owed it opens nothing.
//
// A reward is marked in the stored chest before its tile gives the craft, and the chest is
// dropped from the store once its last reward is marked: a game closed halfway reopens the chest
// for the rewards it still owes.
class RewardOpenerUI : public Engine::Component {
public:
    static constexpr float OPEN_DELAY = 0.1f;
    static constexpr float TILE_LEAD = 0.15f;
    static constexpr float BUTTONS_DELAY = 2.0f;
    static constexpr float PREVIEW_SECONDS = 0.45f;

    const Data::Scriptable::RewardConfigData* config = nullptr;
    // Seconds before the first reward, on top of `interval`; and between rewards.
    float delayTime = 0.3f;
    float interval = 0.9f;
    Engine::Ref<Engine::SceneObject> closedOne;
    Engine::Ref<Engine::SceneObject> openedOne;
    Engine::Ref<Engine::SceneObject> previewerHolder;
    Engine::Ref<Engine::ShapePicture> previewerIcon;
    // In rows of TilesPerRow, TileStep apart (reference units): each chest fills a row of its
    // own, its tiles centred.
    std::vector<Engine::Ref<RewardItemUI>> rewardItems;
    int TilesPerRow = 4;
    float TileStep = 0;
    Engine::Ref<Engine::SceneObject> buttonsHolder;
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Engine::Button> HomeButton;
    Engine::Ref<Engine::Button> watchAdsButton;
    // The reward panel whose ways on the next and home buttons take.
    Engine::Ref<MysteryRewardUI> MysteryReward;
    // Every weapon's picture, by weapon id: what an entry's visual names.
    std::vector<std::vector<Engine::PictureShape>> weaponArtworks;
    // The coins of a draw that gives gold instead of crafts no weapon could use; drawn only when
    // one shows, since making the picture builds objects in the scene.
    std::function<std::vector<Engine::PictureShape>()> goldArtwork;

    // Opens the chest prepared at showing, once: another call opens nothing (the scene calls it
    // 0.1 s after the screen shows).
    void StartOpening();
    void OnClickNext();
    void OnClickHome();
    void OnClickWatchAds();
    void OnAdsReward();
    void HidePreview();

    // The rewards being shown, or just shown, in order.
    const std::vector<int>& Opened() const { return _opened; }
    bool IsOpening() const { return _opening; }
    bool ButtonsShown() const;

protected:
    void OnFirstFrame() override;
    void OnEnabled() override;

private:
    void Prepare();
    void CheckAdsAvailable();
    void PlaceTiles();
    void ShowReward(int k);
    void ShowButtons();
    void Click();

    std::vector<int> _listId; // the owed chest's draw, until its opening starts
    std::vector<int> _opened;
    int _granted = 0;
    int _level = 0;
    int _counter = 0;
    bool _opening = false;
    bool _videoUsed = false;
    Engine::TimerHandle _disposable;
    Engine::CallHandle _buttonsCall;
    Engine::TweenHandle _preview;
};

} // namespace Valdrin::UI
