/*
 * Runs the screen between a death and either a revive or the restart panel. OnPlayerDie schedules
 * OpenOffer, which shows panelRevive and starts a countdown, or goes to the restart panel when no
 * offer is left. The buttons stop the countdown and lead to Revive, to ShowRestart or to a notice,
 * and closing the notice starts the countdown again. Button presses and video answers count only
 * while panelRevive is shown, so hiding that panel is what closes the offer.
 */
#include "game/screens/revive_ui.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/services/network.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/feedback/inform_manager.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/gold_rules.hpp"
#include "game/progression/offer_sheet.hpp"
#include "game/screens/level_flow.hpp"
#include "game/services/ads_manager.hpp"
#include "game/progression/video_allowance.hpp"

namespace Valdrin::UI {

namespace GameConst = Utilities::GameConst;

namespace {

// Asks whether the object is active along with its parents, while Show below compares only the
// object's own switch.
bool Shown(const Engine::Ref<Engine::SceneObject>& o) { return o && o->ActiveInHierarchy(); }

void Show(const Engine::Ref<Engine::SceneObject>& o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

// The offer's notices by popup name, with what each says.
struct Notice {
    const char* Name;
    const char* Text;
};
constexpr Notice NOTICES[] = {{GameConst::POP_UP_NOT_ENOUGHT_GOLD, "Not enough gold!"},
                              {GameConst::POP_UP_ADS_NOT_READY, "No video is ready. Try later."}};

// Compares the text of the names, not the pointers. The result points into the constant table and
// stays valid; null means the name is no notice.
const Notice* FindNotice(std::string_view name) {
    for (const Notice& n : NOTICES)
        if (name == n.Name) return &n;
    return nullptr;
}

} // namespace

// SpendGold cuts _tempRevive down to the seconds left, so enabling puts the full length back.
void ReviveUI::OnEnabled() { _tempRevive = _secondReviveOn; }

void ReviveUI::OnFirstFrame() {
    _timesCanRevive = GameConst::NUMBER_OF_TIME_REVIVE;
    if (spendGoldButton) spendGoldButton->OnClick.Subscribe(this, [this] { SpendGold(); });
    if (watchAdsButton) watchAdsButton->OnClick.Subscribe(this, [this] { WatchAds(); });
    if (cancelGoldButton) cancelGoldButton->OnClick.Subscribe(this, [this] { Cancel(); });
    Role::PlayerRole::OnPlayerDie.Subscribe(this, [this] { OnPlayerDie(); });
}

void ReviveUI::OnDestroyed() {
    // The timer's callbacks capture this object, so the countdown must not outlive it.
    _countTweener.Kill();
    GetWorld().GetTimers().Stop(_disposable);
}

void ReviveUI::OnPlayerDie() {
    Logger::ExtendLog::Log("Invoking player die");
    auto& scheduler = GetWorld().GetScheduler();
    // A second death within the delay replaces the waiting call, so only one offer opens.
    scheduler.Cancel(_offerCall);
    _offerCall = scheduler.After(OFFER_DELAY, [this] { OpenOffer(); }, this);
}

void ReviveUI::OpenOffer() {
    if (_timesCanRevive > 0) {
        // Counted when the offer opens, not when it is taken: a declined or timed-out offer is
        // used up as well.
        --_timesCanRevive;
        Show(panelRestart, false);
        Show(panelRevive, true);
        // Written at each opening, so the caption follows the current video allowance.
        if (watchAdsButton)
            if (auto* caption = watchAdsButton->Object().GetComponentInChildren<Engine::Label>())
                caption->Text = "Revive: " + Manager::VideoAllowance::ButtonText(Data::VideoPlacement::Revive);
        CountDown();
        if (Engine::Trace::On()) Engine::Trace::Emit("revive_offer", {{"result", "opened"}, {"seconds", _tempRevive}});
    } else {
        Show(panelRevive, false);
        ShowRestart();
        StopCountDown();
        if (Engine::Trace::On()) Engine::Trace::Emit("revive_offer", {{"result", "none_left"}});
    }
}

// Starts at _tempRevive, not where the last countdown stopped. A caller that wants to go on from
// there stores the remaining seconds first, as SpendGold does.
void ReviveUI::CountDown() {
    _counter = _tempRevive;
    // There is one timer handle, so the running timer is stopped before a new one takes its place.
    StopCountDown();
    if (countDownText) countDownText->Text = std::to_string(_tempRevive);
    Engine::IntervalTimerDef def;
    def.InitialDelay = 1;
    def.Period = 1;
    // The extra tick lets 0 stand for a second. From 5, the ticks at seconds 1 to 5 show 4 down to
    // 0, and the sixth ends the offer.
    def.TickLimit = _tempRevive + 1;
    def.Unscaled = true; // runs on while the fight is paused
    def.Owner = this;
    def.OnTick = [this](int) {
        // Counted even without a label, because SpendGold reads the remaining seconds from it.
        --_counter;
        if (!countDownText) return;
        countDownText->Text = std::to_string(_counter);
        Engine::Label* label = countDownText.Get();
        _countTweener.Kill();
        // The number jumps to PULSE_SCALE and springs back to 1, unscaled like the timer so that
        // it also moves while the fight is paused.
        _countTweener = GetWorld()
                            .GetTweens()
                            .Value(PULSE_SCALE, 1, PULSE_SECONDS, [label](float v) { label->Punch = v; }, label)
                            .SetEase(Engine::Ease::OutElastic)
                            .SetUnscaled();
    };
    // Running out ends like a refusal, in the restart panel.
    def.OnComplete = [this] {
        Show(panelRevive, false);
        ShowRestart();
        if (Engine::Trace::On()) Engine::Trace::Emit("revive_offer", {{"result", "timeout"}});
    };
    _disposable = GetWorld().GetTimers().Start(std::move(def));
}

void ReviveUI::StopCountDown() { GetWorld().GetTimers().Stop(_disposable); }

void ReviveUI::SpendGold() {
    if (!Shown(panelRevive)) return; // a stale press once the offer is gone
    Click();
    // Keeps the seconds left: with 3 on the clock, closing the gold notice resumes at 3 and not at
    // the full length.
    _tempRevive = _counter;
    StopCountDown();
    // On a refusal the countdown stays stopped until BackPopUp closes the notice.
    if (!Manager::GoldRules::Pay(Data::Offers().Videos.GoldPerVideo, [this] { Revive("gold"); }))
        ShowNotice(GameConst::POP_UP_NOT_ENOUGHT_GOLD);
}

void ReviveUI::WatchAds() {
    if (!Shown(panelRevive)) return;
    Click();
    // Stopped before the checks, so the offer cannot time out behind a notice or a playing video.
    StopCountDown();
    if (!Engine::Network::Current().IsReachable()) {
        // This message opens no notice panel whose closing would resume the countdown, so it is
        // resumed here.
        CountDown();
        Manager::InformManager::Instance().CreateInform(Utilities::InformType::Warning, "Internet is not available!");
        return;
    }
    auto& ads = ThirdSDK::AdsManager::Instance();
    if (!ads.IsRewardedVidReady()) {
        ShowNotice(GameConst::POP_UP_ADS_NOT_READY);
        return;
    }
    if (!Manager::VideoAllowance::Allows(Data::VideoPlacement::Revive)) {
        ShowNotice(GameConst::POP_UP_ADS_NOT_READY);
        // Must follow ShowNotice, which has just written the table's text for this popup name.
        if (NoticeText) NoticeText->Text = Manager::VideoAllowance::REFUSED_TEXT;
        return;
    }
    GameplayUI::AllowShowInters = false;
    Engine::Ref<ReviveUI> self(this);
    // The first callback rewards a watched video, the second handles one closed without a reward.
    // Revive hides panelRevive, so the second does nothing if it comes after the first.
    ads.ShowRewardedVid(
        [self] {
            // Only into the offer that asked: not after a restart or into another scene.
            if (!self || !Shown(self->panelRevive)) return;
            Manager::VideoAllowance::Spend(Data::VideoPlacement::Revive);
            self->Revive("video");
        },
        [self] {
            if (self && Shown(self->panelRevive)) self->AdsClose();
        });
}

void ReviveUI::Revive(const char* by) {
    // The panels are hidden and the timer stopped before the level resumes, so no timeout can
    // bring up the restart panel over a revived player.
    Show(panelRevive, false);
    Show(panelRestart, false);
    StopCountDown();
    LevelFlow::Instance().Revive();
    if (Engine::Trace::On()) Engine::Trace::Emit("revive", {{"by", by}});
}

void ReviveUI::Cancel() {
    // Ignores a press that arrives after the offer has closed.
    if (!Shown(panelRevive)) return;
    Click();
    Show(panelRevive, false);
    StopCountDown();
    ShowRestart();
    if (Engine::Trace::On()) Engine::Trace::Emit("revive_offer", {{"result", "declined"}});
}

// Ends the offer as Cancel does, but without a click sound and without its own check; the video
// callback has already made sure the offer is up.
void ReviveUI::AdsClose() {
    Show(panelRevive, false);
    StopCountDown();
    ShowRestart();
    if (Engine::Trace::On()) Engine::Trace::Emit("revive_offer", {{"result", "skipped"}});
}

// Common end of an offer that was used up, timed out, declined or skipped; OpenByName comes here
// too.
void ReviveUI::ShowRestart() {
    // A quiet moment: what the fight left unsaved is written now.
    Utilities::GameSaver::Flush();
    Show(panelRestart, true);
}

void ReviveUI::ShowNotice(const char* popupName) {
    _notice = popupName;
    // A name missing from the table leaves the old text standing, though the panel still opens.
    if (const Notice* notice = FindNotice(popupName); notice && NoticeText) NoticeText->Text = notice->Text;
    Show(PanelNotice, true);
    if (Engine::Trace::On()) Engine::Trace::Emit("popup", {{"name", popupName}});
}

void ReviveUI::CancelPopup() {
    Click();
    BackPopUp();
}

void ReviveUI::BackPopUp() {
    _notice.clear();
    Show(PanelNotice, false);
    // The offer stayed up beneath the notice, so its clock has to run again.
    CountDown();
    GameplayUI::AllowPauseLogic = true;
}

// Leaves _timesCanRevive alone, so a panel opened by name does not use up the offer of a real
// death.
bool ReviveUI::OpenByName(std::string_view name) {
    if (name == "PanelRestart") {
        ShowRestart();
        return true;
    }
    const Notice* notice = FindNotice(name);
    if (name != "PanelRevive" && !notice) return false;
    Show(panelRestart, false);
    Show(panelRevive, true);
    // Also run for a notice, since it writes the starting number on the label before the clock is
    // halted.
    CountDown();
    if (notice) {
        StopCountDown(); // held while a notice is up, as after a press
        ShowNotice(notice->Name);
    }
    return true;
}

bool ReviveUI::InBusiness() const {
    return Shown(panelRestart) || Shown(panelRevive) || Shown(PanelNotice) ||
           GetWorld().GetScheduler().IsPending(_offerCall);
}

// Hides the panels directly instead of going through Cancel, which would bring up the restart
// panel and flush the save.
void ReviveUI::ResetRevive() {
    Show(panelRevive, false);
    Show(panelRestart, false);
    Show(PanelNotice, false);
    _notice.clear();
    _timesCanRevive = GameConst::NUMBER_OF_TIME_REVIVE;
    StopCountDown();
    GetWorld().GetScheduler().Cancel(_offerCall);
}

void ReviveUI::Click() { Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click); }

} // namespace Valdrin::UI
