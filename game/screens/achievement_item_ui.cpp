/*
 * Fills an achievement row from the record of its type, pays out on a press, and lays the rows out
 * in columns. A row needs its record before it can subscribe, so binding waits for the first
 * frame. Progress events refresh the dot and the button face; the fraction, bar and gold are
 * rewritten when the row is enabled or has paid.
 */
#include "game/screens/achievement_item_ui.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/filled_image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/screens/reward_confirm.hpp"

#include <algorithm>
#include <string>

namespace Valdrin::UI {

using Manager::AchievementHandler;

void AchievementItemUI::OnCreate() {
    // A handler that does not exist yet is no error here: FetchData() looks the record up again
    // later.
    if (AchievementHandler::HasInstance()) _data = AchievementHandler::Instance().GetAchievementData(type);
}

bool AchievementItemUI::FetchData() {
    if (!_data) _data = AchievementHandler::Instance().GetAchievementData(type);
    return _data != nullptr;
}

void AchievementItemUI::OnFirstFrame() {
    if (!FetchData()) {
        Logger::ExtendLog::LogError("Achievement Data is Null");
        return;
    }
    if (nameText) nameText->Text = _data->name;
    if (rewardButton) rewardButton->OnClick.Subscribe(this, [this] { Claim(); });
    AchievementHandler::OnPlusAchievement.Subscribe(
        this, [this](Utilities::AchievementType t, int value) { OnNotify(t, value); });
    // Set only once the record is found, so enabling the row before that, or after a failed
    // lookup, draws nothing.
    _bound = true;
    UpdateData();
}

void AchievementItemUI::OnEnabled() {
    if (_bound) UpdateData();
}

void AchievementItemUI::UpdateData() {
    if (!_data) return;
    const int p = _data->CurrentProgress();
    const int g = _data->currentGoal;
    if (progressValueText) progressValueText->Text = std::to_string(p) + "/" + std::to_string(g);
    // A goal of 0 counts as full and avoids a division by zero. Progress 7 of 5 gives 1.4 here,
    // while the bar stops at 1.
    _percent = g > 0 ? static_cast<float>(p) / static_cast<float>(g) : 1.0f;
    if (progressFill) progressFill->SetAmount(std::min(1.0f, _percent));
    if (rewardText)
        rewardText->Text =
            _data->IsReachMaxAchievement() ? FINISHED_TEXT : std::to_string(_data->currentGoldReward);
    // The row's own type passes the filter in OnNotify(), which ignores the value.
    OnNotify(type, 0);
}

void AchievementItemUI::SetDot(bool on) {
    if (dotNotify && dotNotify->ActiveSelf() != on) dotNotify->SetActive(on);
}

void AchievementItemUI::OnNotify(Utilities::AchievementType t, int /*value*/) {
    if (t != type || !_data) return;
    SetDot(_data->reachAnAchievement);
    ShowClaimable(_data->reachAnAchievement);
}

void AchievementItemUI::ShowClaimable(bool claimable) {
    Engine::Button* button = rewardButton.Get();
    if (!button) return;
    // The face is kept once, before the first tint; taken later, it would already be lit or
    // dimmed, and each dimming would darken it further.
    if (!_faceKept) {
        _face = button->Normal;
        _faceKept = true;
    }
    // Lit when a press pays; dimmed, but still pressable for its shake, while the goal is ahead.
    button->Normal = claimable ? Engine::Palette::Default().Success : _face.Darker(0.45f).WithAlpha(200);
}

void AchievementItemUI::Claim() {
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
    // Read before the claim, so the confirmation shows the gold of this mission even if claiming
    // changes the record.
    const int paid = _data ? _data->currentGoldReward : 0;
    if (_data && _data->reachAnAchievement && _data->ClaimCurrentAchievement()) {
        AchievementHandler::ReportClaim(type, *_data);
        ConfirmReward(GainOf(Data::RewardData{Utilities::RewardType::Gold, 0, paid}),
                      rewardButton ? &rewardButton->Object() : &Object());
        UpdateData();
        return;
    }
    // Nothing was paid: the goal is still ahead, the record is absent or the claim was turned
    // down.
    if (rewardButton)
        if (auto* rect = rewardButton->GetComponent<Engine::RectTransform>())
            _rewardPunch.Restart(GetWorld(), *rect, Engine::Binding(this), nullptr);
}

bool AchievementItemUI::SelfCheck() {
    return FetchData() && _data->reachAnAchievement;
}

void AchievementList::ClaimableFirst() {
    auto rank = [](const Engine::Ref<AchievementItemUI>& r) {
        if (!r) return 3 * 1000;
        // Type 3 ranks 3 when claimable and 1003 otherwise; empty rows rank 3000. This holds while
        // type values stay below 1000.
        return (r->SelfCheck() ? 0 : 1000) + static_cast<int>(r->type);
    };
    std::stable_sort(Rows.begin(), Rows.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    Place();
}

void AchievementList::Place() {
    for (size_t i = 0; i < Rows.size(); ++i) {
        if (!Rows[i]) continue;
        auto* rect = Rows[i]->GetComponent<Engine::RectTransform>();
        if (!rect) continue;
        const int column = static_cast<int>(i) / RowsPerColumn;
        const int line = static_cast<int>(i) % RowsPerColumn;
        rect->AnchoredPosition = {FirstSlot.x + Step.x * column, FirstSlot.y + Step.y * line};
    }
}

} // namespace Valdrin::UI
