/*
 * Runs the panel shown after a win: it fills the progress bar, then offers either a waiting chest
 * or the buttons that lead on. Each time the panel is enabled it starts from a clean state and
 * plays the fill; the fill's completion asks MysteryChests whether a chest is owed and picks the
 * branch. _available links the two halves of the chest path: PrepareReward sets it and
 * StartOpening uses it up. The button handlers pass the actual change of level or scene to
 * LevelFlow.
 */
#include "game/screens/mystery_reward_ui.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/filled_image.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/mystery_chests.hpp"
#include "game/progression/reward_config_data.hpp"
#include "game/screens/chest_view.hpp"
#include "game/screens/level_flow.hpp"
#include "game/screens/reward_manager_ui.hpp"
#include "game/screens/reward_opener_ui.hpp"
#include "game/screens/ui_manager.hpp"

#include <algorithm>

namespace Valdrin::UI {

using Manager::GameData;
using Manager::MysteryChests;
namespace GameConst = Utilities::GameConst;

namespace {

void Show(const Engine::Ref<Engine::SceneObject>& o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

} // namespace

void MysteryRewardUI::OnFirstFrame() {
    if (nextLevelButton) nextLevelButton->OnClick.Subscribe(this, [this] { OnClickNextLevel(); });
    if (goUpgradeButton) goUpgradeButton->OnClick.Subscribe(this, [this] { OnClickGoUpgrade(); });
}

void MysteryRewardUI::OnEnabled() {
    // The stored level was raised by the win, so the level just won is one below it. The lower
    // bound keeps the index from going negative when the stored level is 0.
    _level = std::max(0, GameData::Instance().CurrentLevel() - 1);
    _available = false;
    // The panel is reused between wins, so whatever the last showing left visible is put back
    // before the bar starts.
    Show(progressObj, true);
    Show(buttons, false);
    if (RewardManager) RewardManager->Object().SetActive(false);
    if (RewardOpener) RewardOpener->Object().SetActive(false);
    if (theChest) theChest->Play(ChestView::CHEST_ANIM_IDLE);
    Init();
}

void MysteryRewardUI::Init() {
    const int steps = GameConst::NUMBER_LEVEL_MYSTERY;
    // The remainder is 0 at the level that completes the bar, and that case has to read as full.
    // With 5 steps, _level 4 gives reached 5 and the bar runs from 0.8 to 1; without the special
    // case it would run back to 0. The next level, 5, starts a new bar from 0 to 0.2.
    const int reached = (_level + 1) % steps == 0 ? steps : (_level + 1) % steps;
    const float from = static_cast<float>(_level % steps) / static_cast<float>(steps);
    const float to = static_cast<float>(reached) / static_cast<float>(steps);
    // Stops a fill left from an earlier showing, so that two tweens never write to the bar and its
    // completion cannot pick a branch twice.
    _fill.Kill();
    Engine::FilledImage* image = progressImage.Get();
    if (image) image->SetAmount(from);
    // Unscaled time lets the bar fill, and the buttons or chest appear, even while the game clock
    // is slowed or stopped.
    _fill = GetWorld()
                .GetTweens()
                .Value(
                    from, to, FILL_SECONDS,
                    [image](float v) {
                        if (image) image->SetAmount(v);
                    },
                    Engine::UseOf(*this))
                .SetDelay(FILL_DELAY)
                .SetUnscaled()
                .OnComplete([this] {
                    // Whatever chest is owed, this level's or one a closed game left unopened.
                    if (MysteryChests::Front()) {
                        Show(progressObj, false);
                        PrepareReward();
                    } else {
                        Show(buttons, true);
                    }
                });
}

void MysteryRewardUI::PrepareReward() {
    auto chest = config ? MysteryChests::FrontDrawn(*config) : std::nullopt;
    if (!chest) return;
    // Set only once a drawn chest is at hand, so a tap during the fill finds nothing to open.
    _available = true;
    if (theChest) theChest->Play(ChestView::CHEST_ANIM_AVAILABLE);
    if (RewardManager) RewardManager->Object().SetActive(true);
}

void MysteryRewardUI::StartOpening() {
    // One chest per full bar: a second tap finds nothing available.
    if (!_available) return;
    // Cleared before the opening starts, so a further tap is already refused while the chest
    // opens.
    _available = false;
    if (theChest) theChest->Play(ChestView::CHEST_ANIM_IDLE);
    if (RewardManager) RewardManager->OpenReward();
}

bool MysteryRewardUI::ButtonsShown() const {
    return buttons && buttons->ActiveInHierarchy();
}

void MysteryRewardUI::OnClickNextLevel() {
    if (!Object().ActiveInHierarchy()) return; // a stale press once the panel is gone
    if (RewardOpener) RewardOpener->HidePreview();
    // Hiding the panel comes before the level starts, and it is also what makes a second press
    // fail the test above.
    Object().SetActive(false);
    Click();
    auto& sound = Manager::SoundManager::Instance();
    sound.PlayGameplayBGM(true);
    LevelFlow::Instance().NextLevel();
}

void MysteryRewardUI::OnClickGoUpgrade() {
    if (!Object().ActiveInHierarchy()) return;
    auto& clock = GetWorld().GetClock();
    // The clock belongs to the world, so a changed time scale is put back to normal before leaving
    // for home.
    if (clock.TimeScale() != 1) clock.SetTimeScale(1);
    // Set before the scene change, as a shared flag that outlives this panel and asks for the
    // inventory to be opened at home.
    UIManager::TriggerOpenInventory = true;
    Click();
    // False because the fight is already over: no waves to stop, and no interstitial on the way to
    // the inventory.
    LevelFlow::Instance().GoHome(false);
}

void MysteryRewardUI::Click() {
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
}

} // namespace Valdrin::UI
