/*
 * Runs the looping finger animation that teaches the first throw, and retires it for good once a
 * throw happens. The first frame either hides the object or subscribes to the throw event, whose
 * handler saves the lesson as learnt.
 */
#include "game/screens/throw_hint.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/input/pointer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"

#include <algorithm>
#include <cmath>

namespace Valdrin::UI {

bool ThrowHint::Due() {
    return Manager::GameData::Instance().CurrentLevel() == 0 &&
           Utilities::GameSaver::GetInt(Utilities::GameKey::KEY_THROW_HINT, 0) == 0;
}

bool ThrowHint::Showing() const { return Object().ActiveInHierarchy(); }

void ThrowHint::OnFirstFrame() {
    if (!Due()) {
        Object().SetActive(false);
        return;
    }
    Role::PlayerRole::OnPlayerThrow.Subscribe(this, [this] { Learnt(); });
    if (Engine::Trace::On()) Engine::Trace::Emit("hint", {{"action", "show"}});
}

void ThrowHint::Learnt() {
    // Dropped first, so later throws do not save and trace the lesson again.
    Role::PlayerRole::OnPlayerThrow.Unsubscribe(this);
    Utilities::GameSaver::SetInt(Utilities::GameKey::KEY_THROW_HINT, 1);
    Object().SetActive(false);
    if (Engine::Trace::On()) Engine::Trace::Emit("hint", {{"action", "learnt"}});
}

void ThrowHint::OnFrame() {
    if (Engine::SceneObject* c = Card.Get()) {
        // The pointer is polled every frame, so the card returns as soon as it is released.
        const bool shown = !Engine::Pointer::Shared().IsDown();
        if (c->ActiveSelf() != shown) c->SetActive(shown);
    }
    Engine::RectTransform* f = Finger.Get();
    if (!f) return;
    _clock = std::fmod(_clock + GetWorld().GetClock().UnscaledDeltaTime(), CYCLE_SECONDS);
    // The pull takes 1.6 * 0.6 = 0.96 seconds, then t stays at 1 and the finger holds at PullTo
    // until fmod wraps the clock.
    const float t = std::min(1.0f, _clock / (CYCLE_SECONDS * PULL_SHARE));
    // Smoothstep, slow at both ends: t = 0.25 gives about 0.16, and t = 0.5 gives 0.5.
    const float eased = t * t * (3 - 2 * t);
    f->AnchoredPosition = PullFrom + (PullTo - PullFrom) * eased;
}

} // namespace Valdrin::UI
