/*
 * Animates a row of dots along a path supplied from outside. SetListPosition stores where the
 * points are, and OnFrame reads them afresh to place one dot on each segment, all at the same
 * share of the way. The list must therefore outlive its use here.
 */
#include "game/combat/line_controller.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/shape_renderer.hpp"

#include <algorithm>
#include <cmath>

namespace Valdrin::Control {

void LineController::SetLineActive(bool active) {
    if (Object().ActiveSelf() != active) Object().SetActive(active);
}

void LineController::SetPower(float share) {
    share = std::clamp(share, 0.0f, 1.0f);
    // The stored power starts at -1, outside the clamped range, so the first call colours the
    // dots.
    if (share == _power) return;
    _power = share;
    const Engine::Color c = Engine::Color::Lerp(WeakColor, FullColor, share);
    for (auto& dot : pointTransArray)
        if (auto* s = dot ? dot->GetComponent<Engine::ShapeRenderer>() : nullptr) s->Fill = c;
}

void LineController::SetListPosition(const std::vector<Engine::Vec3>& posList) {
    int count = static_cast<int>(posList.size());
    // The march restarts when the number of points changes; a refill of the same length keeps its
    // phase.
    if (count != _listCount) {
        _changeTime = static_cast<float>(GetWorld().GetClock().GameTime());
        _listCount = count;
    }
    _posList = &posList;
}

void LineController::OnFrame() {
    if (_listCount <= 0 || !_posList) return;
    // Five points make four segments, so dots 0 to 3 show and the rest are hidden.
    _tempCount = static_cast<int>(_posList->size()) - 1;
    float elapsed = static_cast<float>(GetWorld().GetClock().GameTime()) - _changeTime;
    float cycles = 2 * elapsed;
    // After 0.7 s there have been 1.4 cycles, which puts each dot 0.4 of the way along its
    // segment.
    _tempChange = cycles - std::floor(cycles);
    for (_index = 0; _index < _pointCount; ++_index) {
        Engine::SceneObject* dot = pointTransArray[static_cast<size_t>(_index)].Get();
        if (!dot) continue;
        if (_index < _tempCount) {
            const Engine::Vec3& a = (*_posList)[static_cast<size_t>(_index)];
            const Engine::Vec3& b = (*_posList)[static_cast<size_t>(_index) + 1];
            dot->GetTransform().SetPosition(Engine::Vec2::Lerp(a.XY(), b.XY(), _tempChange));
            dot->SetActive(true);
        } else {
            dot->SetActive(false);
        }
    }
}

} // namespace Valdrin::Control
