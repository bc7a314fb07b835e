/*
 * Swings a rectangle sideways with a fading sine and sets it back to its resting x at the end.
 */
#include "game/screens/button_shake.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/foundation/game_texts.hpp"

#include <cmath>
#include <numbers>

namespace Valdrin::UI {

void ButtonShake::Restart(Engine::World& world, Engine::RectTransform& rect, Engine::Binding use,
                          std::function<void()> done) {
    // Undo the offset of a running shake before the resting place is read below; otherwise each
    // restart would take a displaced x as rest and the button would drift.
    if (_tween.IsActive() && _rect) _rect->AnchoredPosition.x = _restX;
    _tween.Kill();
    _rect = &rect;
    _restX = rect.AnchoredPosition.x;
    Engine::RectTransform* r = &rect;
    const float rest = _restX;
    auto phase = std::make_shared<float>(0.0f);
    _tween = world.GetTweens()
                 .To([phase] { return *phase; },
                     [phase, r, rest](float t) {
                         *phase = t;
                         // Zero at both ends and weaker over time: t = 0.05 gives a sine of 1
                         // times 0.95.
                         const float swing = std::sin(t * VIBRATO * std::numbers::pi_v<float>) * (1 - t);
                         r->AnchoredPosition.x = rest + Utilities::GameConst::BUTTON_PUNCH_RATE.x * swing;
                     },
                     1.0f, SECONDS, use)
                 .OnComplete([r, rest, done = std::move(done)] {
                     r->AnchoredPosition.x = rest;
                     if (done) done();
                 });
}

} // namespace Valdrin::UI
