/*
 * Turns a role's health changes into the bar's fill, eased or immediate, and schedules hiding the
 * canvas at zero. The role is found on creation and subscribed to on the first frame.
 */
#include "game/combat/hp_bar_manager.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "game/combat/base_role.hpp"

#include <algorithm>

namespace Valdrin::UI {

void HpBarManager::OnCreate() { _role = GetComponent<Role::BaseRole>(); }

void HpBarManager::OnFirstFrame() {
    if (_role) _role->OnHpChange.Subscribe(this, [this](int change) { OnHpChange(change); });
}

void HpBarManager::OnHpChange(int valueChange) {
    Role::BaseRole* role = _role.Get();
    if (!role || !_barHp || role->MaxHp <= 0) return;
    // Raised before the change: Hp is still the old value.
    int next = std::clamp(role->Hp + valueChange, 0, role->MaxHp);
    if (next == role->Hp) return;
    // With MaxHp 100 and Hp 30, a change of -15 gives 0.15, while -50 is clamped to 0.
    float fill = static_cast<float>(next) / static_cast<float>(role->MaxHp);
    Engine::BarRenderer* bar = _barHp.Get();
    if (_useEffect) {
        // The previous tween must stop first, or two would write Fill at once.
        _fill.Kill();
        _fill = GetWorld()
                    .GetTweens()
                    .To([bar] { return bar->Fill; }, [bar](float v) { bar->Fill = v; }, fill, _time, bar)
                    .SetEase(_ease);
    } else {
        bar->Fill = fill;
    }
    if (next == 0 && _hpCanvas) {
        Engine::SceneObject* canvas = _hpCanvas.Get();
        // With the default times the canvas goes after 0.2 seconds, before the 0.3-second tween
        // ends.
        GetWorld().GetScheduler().After(std::min(_time, _timeDisappear), [canvas] { canvas->SetActive(false); }, canvas);
    }
}

} // namespace Valdrin::UI
