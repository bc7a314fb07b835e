#include "game/feedback/hit_feedback.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/world_text.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/factory.hpp"
#include "game/feedback/camera_adjustment.hpp"

#include <algorithm>
#include <string>

namespace Valdrin::Feedback {

void HitFeedback::OnCreate() {
    _role = GetComponent<Role::BaseRole>();
}

void HitFeedback::OnFirstFrame() {
    if (Role::BaseRole* role = _role.Get()) {
        role->OnHpChange.Subscribe(this, [this](int change) { OnHpChange(change); });
        if (HpText) HpText->Text = std::to_string(role->Hp);
    }
}

float HitFeedback::FlashAmount() const {
    return FlashTime > 0 ? FlashPeak * std::clamp(_flashLeft / FlashTime, 0.0f, 1.0f) : 0;
}

void HitFeedback::OnHpChange(int change) {
    Role::BaseRole* role = _role.Get();
    if (!role) return;
    // Raised before the change: Hp is still the old value.
    const int next = std::clamp(role->Hp + change, 0, role->MaxHp);
    if (HpText) HpText->Text = std::to_string(next);
    if (change >= 0) return;
    if (Manager::Factory::HasInstance())
        Manager::Factory::Instance().CreateDamageTag(role->ThisTrans().Position(), -change, PlayerTag);
    if (role->Hp > 0 && next == 0 && Utilities::CameraAdjustment::HasInstance())
        Utilities::CameraAdjustment::Instance().Shake();
    if (!Flash) return;
    // The shapes are gathered at each hit: gear put on since the last one flashes too. The
    // fighter flashes, not the stone it stands on.
    _gathered.clear();
    Object().GetComponentsInChildren(_gathered);
    for (const auto& s : _shapes)
        if (s) s->FlashAmount = 0;
    _shapes.clear();
    // Room for the shapes of weapons stuck in the fighter later, so a hit does not allocate.
    if (_shapes.capacity() < _gathered.size()) {
        _shapes.reserve(_gathered.size() + STUCK_SHAPES);
        _gathered.reserve(_gathered.size() + STUCK_SHAPES);
    }
    const Engine::SceneObject* stand = role->stand.Get();
    for (Engine::ShapeRenderer* s : _gathered)
        if (!stand || (&s->Object() != stand && !s->GetTransform().IsChildOf(stand->GetTransform())))
            _shapes.emplace_back(s);
    _flashLeft = FlashTime;
    Paint(FlashAmount());
}

void HitFeedback::OnFrame() {
    if (_flashLeft <= 0) return;
    _flashLeft -= GetWorld().GetClock().DeltaTime();
    Paint(FlashAmount());
    if (_flashLeft <= 0) _shapes.clear();
}

void HitFeedback::Paint(float amount) {
    for (const auto& s : _shapes)
        if (s) {
            s->FlashColor = FlashColor;
            s->FlashAmount = amount;
        }
}

} // namespace Valdrin::Feedback
