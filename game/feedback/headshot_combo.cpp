/*
 * Counts headshots into a chain and shows each on a label. Every headshot raises the count,
 * announces it from the second on, replays the label's punch and restarts the cooldown timer. When
 * that timer runs out, the count returns to zero. The label hides at the end of its own punch,
 * apart from the chain's timer.
 */
#include "game/feedback/headshot_combo.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/render/world_text.hpp"
#include "game/foundation/game_data.hpp"

#include <algorithm>
#include <string>

namespace Valdrin::Misc {

void HeadshotCombo::OnFirstFrame() {
    if (comboText) {
        _comboTextTrans = &comboText->GetTransform();
        comboText->Object().SetActive(false);
    }
    // Copied once here, so a later change to comboCooldown does not affect the timer.
    _wait = comboCooldown;
    Manager::GameData::OnNumberHeadshotChange.Subscribe(this, [this](int) { OnHeadshot(); });
}

void HeadshotCombo::OnDestroyed() {
    // The pending tick captures this object, so it must not outlive it.
    GetWorld().GetTimers().Stop(_disposable);
}

Engine::Vec2 HeadshotCombo::PunchFor(int combo) const {
    // Grows up to the cap: at 0.12 each, a combo of 3 gives 0.36, and 5 or more give 0.6.
    float s = punchScaleEach * static_cast<float>(std::min(combo, PUNCH_SCALE_MAX_TIMES));
    return {s, s};
}

void HeadshotCombo::OnHeadshot() {
    auto& timers = GetWorld().GetTimers();
    // Stops the running countdown so it cannot reset the chain: with a 5 second wait, hits at 0, 4
    // and 8 make a combo of 3 that ends at 13.
    if (_inComboChain) timers.Stop(_disposable);
    else _inComboChain = true;

    ++_currentCombo;
    if (_currentCombo > 1) {
        if (Engine::Trace::On()) Engine::Trace::Emit("combo", {{"count", _currentCombo}});
        OnCombo.Invoke(_currentCombo);
    }
    RefreshLabel();

    _disposable = timers.Start({.InitialDelay = _wait,
                                .Period = _wait,
                                .TickLimit = 1,
                                .OnTick =
                                    [this](int) {
                                        _currentCombo = 0;
                                        _inComboChain = false;
                                        _disposable = {};
                                    },
                                .Owner = this});
}

void HeadshotCombo::RefreshLabel() {
    if (!comboText || !_comboTextTrans) return;
    Engine::SceneObject& label = comboText->Object();
    auto& tweens = GetWorld().GetTweens();
    // An interrupted punch can leave the label scaled, so each new one starts from normal size.
    _comboTextTrans->SetLocalScale({1, 1});
    // An earlier punch still running would hide the label on completion, in the middle of the new
    // one.
    if (label.ActiveSelf()) tweens.KillAll(&label);
    else label.SetActive(true);
    comboText->Text = _currentCombo < 2 ? std::string("HEADSHOT") : "HEADSHOT x " + std::to_string(_currentCombo);
    // Real time: the label finishes its punch even if the fight is paused right after the hit.
    Engine::Ref<Engine::SceneObject> labelRef(&label);
    tweens.PunchScale(*_comboTextTrans, PunchFor(_currentCombo), punchDuration, 10, 1)
        .SetEase(Engine::Ease::OutQuint)
        .SetUnscaled()
        .OnComplete([labelRef] {
            // The label may be destroyed before the punch ends, hence the checked reference.
            if (labelRef) labelRef->SetActive(false);
        });
}

} // namespace Valdrin::Misc
