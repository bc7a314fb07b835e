/*
 * Runs a chest opening as a chain of timed steps. Showing the screen loads the front chest through
 * Prepare, and OPEN_DELAY later StartOpening takes over the draw and starts a timer that calls
 * ShowReward once per reward, then ShowButtons. A reward is paid by activating its tile, not by
 * this class directly. A watched video stores another chest at the front and enters the same chain
 * again, with _counter kept so its tiles come after those already filled. _opening covers the time
 * from the start of the draw to the buttons and keeps two openings from overlapping.
 */
#include "game/foundation/game_saver.hpp"
#include "game/screens/reward_opener_ui.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/services/network.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/feedback/inform_manager.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/mystery_chests.hpp"
#include "game/progression/reward_config_data.hpp"
#include "game/progression/video_allowance.hpp"
#include "game/screens/mystery_reward_ui.hpp"
#include "game/screens/reward_item_ui.hpp"
#include "game/services/ads_manager.hpp"

#include <algorithm>
#include <cmath>

namespace Valdrin::UI {

using Manager::MysteryChests;

namespace {

// An unset reference is ignored, and an object already in the wanted state is left alone.
void Show(const Engine::Ref<Engine::SceneObject>& o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

void ShowButton(const Engine::Ref<Engine::Button>& b, bool shown) {
    if (b && b->Object().ActiveSelf() != shown) b->Object().SetActive(shown);
}

} // namespace

void RewardOpenerUI::OnFirstFrame() {
    if (nextButton) nextButton->OnClick.Subscribe(this, [this] { OnClickNext(); });
    if (HomeButton) HomeButton->OnClick.Subscribe(this, [this] { OnClickHome(); });
    if (watchAdsButton) watchAdsButton->OnClick.Subscribe(this, [this] { OnClickWatchAds(); });
}

void RewardOpenerUI::OnEnabled() {
    _counter = 0;
    _videoUsed = false;
    _opening = false;
    _opened.clear();
    Prepare();
    // Tiles must be hidden before they are filled again, because it is the later activation in
    // ShowReward that makes a tile pay.
    for (auto& tile : rewardItems)
        if (tile) tile->SetDisable();
    Show(previewerHolder, false);
    CheckAdsAvailable();
    GetWorld().GetScheduler().After(
        OPEN_DELAY, [this] { StartOpening(); }, Engine::UseOf(*this));
}

// Without a config or an owed chest the list stays empty, which StartOpening takes as nothing to
// open. _granted counts the leading rewards that were already given in an earlier, interrupted
// opening.
void RewardOpenerUI::Prepare() {
    Show(closedOne, true);
    Show(openedOne, false);
    Show(buttonsHolder, false);
    _listId.clear();
    _granted = 0;
    auto chest = config ? MysteryChests::FrontDrawn(*config) : std::nullopt;
    if (!chest) return;
    _listId = chest->rewards;
    _granted = chest->granted;
    _level = chest->level;
}

// The day's allowance only appears in the caption; it does not hide the button. A press with no
// videos left is refused in OnClickWatchAds with a message.
void RewardOpenerUI::CheckAdsAvailable() {
    if (!watchAdsButton) return;
    if (auto* caption = watchAdsButton->Object().GetComponentInChildren<Engine::Label>())
        caption->Text =
            "Video: 2nd chest\n(" + Manager::VideoAllowance::LeftToday(Data::VideoPlacement::Chest) + ")";
    ShowButton(watchAdsButton, !_videoUsed && Engine::Network::Current().IsReachable() &&
                                   ThirdSDK::AdsManager::Instance().IsRewardedVidReady());
}

void RewardOpenerUI::StartOpening() {
    if (_opening) return;
    if (_listId.empty()) {
        ShowButtons(); // nothing owed: nothing to open
        return;
    }
    // The draw is used up here: a second call opens nothing more.
    _opened = std::move(_listId);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly; the empty test
    // above depends on it.
    _listId.clear();
    _opening = true;
    PlaceTiles();
    if (Engine::Trace::On()) Engine::Trace::Emit("chest", {{"level", _level}, {"rewards", nlohmann::ordered_json(_opened)}});
    auto& world = GetWorld();
    // With the default times the chest changes to its open picture at 0.9 s and the first reward
    // comes at 0.3 + 0.9 = 1.2 s, then one every 0.9 s: 2.1, 3.0 and so on.
    world.GetScheduler().After(
        interval,
        [this] {
            Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::ChestOpen);
            Show(closedOne, false);
            Show(openedOne, true);
        },
        Engine::UseOf(*this));
    // Showing the screen again resets _opening, so a timer from an interrupted opening may still
    // be held here. It is stopped so that two timers never reveal rewards together.
    world.GetTimers().Stop(_disposable);
    Engine::IntervalTimerDef def;
    def.InitialDelay = delayTime + interval;
    def.Period = interval;
    def.TickLimit = static_cast<int>(_opened.size());
    def.Owner = Engine::UseOf(*this);
    // Ticks count from 1 and rewards from 0: tick 1 shows _opened[0], and the last tick, equal to
    // the size, shows the last entry.
    def.OnTick = [this](int tick) { ShowReward(tick - 1); };
    def.OnComplete = [this] {
        auto& scheduler = GetWorld().GetScheduler();
        // Keeps at most one pending call for the buttons.
        scheduler.Cancel(_buttonsCall);
        _buttonsCall = scheduler.After(
            BUTTONS_DELAY, [this] { ShowButtons(); }, Engine::UseOf(*this));
    };
    _disposable = world.GetTimers().Start(std::move(def));
    // When no timer could be started, the buttons come at once, so the player still has a way out.
    if (!_disposable) ShowButtons();
}

// Rounds _counter up to a multiple of TilesPerRow, which must be positive for the division. With 4
// per row, 3 filled tiles give (3 + 3) / 4 * 4 = 4, the start of the second row, while 0 and 4
// stay as they are.
void RewardOpenerUI::PlaceTiles() {
    if (TilesPerRow <= 0) return;
    // A chest starts on a fresh row.
    _counter = (_counter + TilesPerRow - 1) / TilesPerRow * TilesPerRow;
    const int count = std::min(static_cast<int>(_opened.size()), TilesPerRow);
    // Offsets are centred on zero: three tiles stand at -1, 0 and 1 steps, four at -1.5, -0.5, 0.5
    // and 1.5. Only x changes, and only for the first TilesPerRow rewards; further ones keep the
    // place they had.
    for (int j = 0; j < count; ++j) {
        const size_t i = static_cast<size_t>(_counter + j);
        if (i >= rewardItems.size() || !rewardItems[i]) break;
        if (Engine::RectTransform* rect = rewardItems[i]->RectTrans())
            rect->AnchoredPosition.x = (static_cast<float>(j) - static_cast<float>(count - 1) / 2) * TileStep;
    }
}

// Shows reward k in the large preview at once, and on its own tile a little later. An index
// outside the draw is ignored.
void RewardOpenerUI::ShowReward(int k) {
    if (k < 0 || static_cast<size_t>(k) >= _opened.size()) return;
    const int id = _opened[static_cast<size_t>(k)];
    const Data::Scriptable::RewardData* entry = config ? config->At(id) : nullptr;
    // A lasting empty picture, so the reference chosen below has something to bind to when there
    // is no artwork.
    static const std::vector<Engine::PictureShape> NONE;
    const bool gold = id == Data::Scriptable::RewardConfigData::GOLD_REWARD;
    const std::vector<Engine::PictureShape> coins = gold && goldArtwork ? goldArtwork() : NONE;
    const auto& picture = gold ? coins
                          : entry && static_cast<size_t>(entry->visual) < weaponArtworks.size()
                              ? weaponArtworks[static_cast<size_t>(entry->visual)]
                              : NONE;
    if (previewerIcon) {
        previewerIcon->Shapes = picture;
        Engine::ShapePicture* icon = previewerIcon.Get();
        // The previous reward's tween is ended first, or both would write Punch. OutBack carries
        // the value a little past 1 before it settles.
        _preview.Kill();
        _preview = GetWorld()
                       .GetTweens()
                       .Value(
                           0.2f, 1, PREVIEW_SECONDS, [icon](float v) { icon->Punch = v; }, icon)
                       .SetEase(Engine::Ease::OutBack);
    }
    Show(previewerHolder, true);
    if (static_cast<size_t>(_counter) >= rewardItems.size() || !rewardItems[static_cast<size_t>(_counter)])
        return;
    RewardItemUI* tile = rewardItems[static_cast<size_t>(_counter)].Get();
    ++_counter;
    // With _granted at 2, rewards 0 and 1 fill their tiles without paying again, and reward 2 is
    // the first to pay.
    const bool claimed = k < _granted;
    // The tile is filled while still hidden, since its OnEnabled pays from the values set here.
    tile->SetUp(id, picture, claimed, gold && config ? config->craftGold : 0);
    // The tile follows its preview by 0.9 - 0.15 = 0.75 s with the default interval, just ahead of
    // the next reward. An interval shorter than TILE_LEAD gives no delay instead of a negative
    // one.
    GetWorld().GetScheduler().After(
        std::max(0.0f, interval - TILE_LEAD),
        [tile, k, claimed] {
            // The tile's mark and its craft (given as the tile shows) are one exchange.
            Utilities::GameSaver::Exchange exchange;
            // SetActive runs the tile's OnEnabled and so its Claim, which is why the exchange
            // object has to stay in scope until after that call.
            if (!claimed) MysteryChests::MarkGranted(k);
            tile->Object().SetActive(true);
        },
        Engine::UseOf(*this));
}

// Clearing _opening lets OnAdsReward accept a video again. The video button is checked anew
// because the network or the ad may have changed since the screen was shown.
void RewardOpenerUI::ShowButtons() {
    _opening = false;
    // The open chest shows again behind the tiles.
    HidePreview();
    CheckAdsAvailable();
    Show(buttonsHolder, true);
}

// Asks for the whole hierarchy, so buttons under a hidden screen count as not shown. The click
// handlers use this to ignore presses during an opening.
bool RewardOpenerUI::ButtonsShown() const {
    return buttonsHolder && buttonsHolder->ActiveInHierarchy();
}

// Hides this screen before handing over to the reward panel; OnClickHome hands over without hiding
// it.
void RewardOpenerUI::OnClickNext() {
    if (!ButtonsShown()) return;
    HidePreview();
    Object().SetActive(false);
    if (MysteryReward) MysteryReward->OnClickNextLevel();
}

void RewardOpenerUI::OnClickHome() {
    if (!ButtonsShown()) return;
    HidePreview();
    if (MysteryReward) MysteryReward->OnClickGoUpgrade();
}

// A refused press spends nothing: the allowance is charged in OnAdsReward, once the video has been
// answered.
void RewardOpenerUI::OnClickWatchAds() {
    if (!ButtonsShown() || _videoUsed) return;
    Click();
    if (!Engine::Network::Current().IsReachable()) {
        Manager::InformManager::Instance().CreateInform(Utilities::InformType::Warning,
                                                        "Internet is not available!");
        return;
    }
    auto& ads = ThirdSDK::AdsManager::Instance();
    if (!ads.IsRewardedVidReady()) {
        Manager::InformManager::Instance().CreateInform(Utilities::InformType::Information,
                                                        "Ads is not ready. Try later.");
        return;
    }
    if (!Manager::VideoAllowance::Allows(Data::VideoPlacement::Chest)) {
        Manager::InformManager::Instance().CreateInform(Utilities::InformType::Information,
                                                        Manager::VideoAllowance::REFUSED_TEXT);
        return;
    }
    // The answer comes through a callback, so the screen is held by a Ref and tested before use.
    const Engine::Ref<RewardOpenerUI> self(this);
    ads.ShowRewardedVid([self] {
        if (self) self->OnAdsReward();
    });
}

void RewardOpenerUI::OnAdsReward() {
    // A video answered after the screen closed, or a second answer, buys nothing.
    if (!Object().ActiveInHierarchy() || _videoUsed || _opening) return;
    Manager::VideoAllowance::Spend(Data::VideoPlacement::Chest);
    _videoUsed = true;
    Show(buttonsHolder, false);
    ShowButton(watchAdsButton, false);
    // Stored before it opens, like every chest: the video's chest survives a closed game.
    const int level = std::max(0, Manager::GameData::Instance().CurrentLevel() - 1);
    // The chest belongs to the level before the current one: current level 5 gives 4, and 0 stays
    // 0 instead of becoming -1. The same level decides how many items it holds.
    Data::MysteryChestRecord chest;
    chest.level = level;
    chest.numberItem = MysteryChests::NumberItemForVideo(level);
    // Prepare reads the front chest, so the new one must go there to be opened next, ahead of
    // others still owed.
    MysteryChests::PushFront(chest);
    Prepare();
    // Keeps the tiles filled so far: the second chest's rewards follow the first's, a row lower.
    GetWorld().GetScheduler().After(
        OPEN_DELAY, [this] { StartOpening(); }, Engine::UseOf(*this));
}

void RewardOpenerUI::HidePreview() {
    Show(previewerHolder, false);
}

void RewardOpenerUI::Click() {
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
}

} // namespace Valdrin::UI
