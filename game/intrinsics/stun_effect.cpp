/*
 * Holds a fighter stunned for a time and then lets it go. Stun finds or adds the one StunEffect on
 * the target, raises the mark and tells the receiver on the first stun, and restarts the Hold
 * routine at every call. The end of Hold and the disabling of the component both lead to Release,
 * and _holding pairs each start with one end.
 */
#include "game/intrinsics/stun_effect.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/factory.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_names.hpp"

namespace Valdrin::Misc {

namespace {
void TraceStun(const Engine::SceneObject& target, double amount) {
    if (Engine::Trace::On())
        Engine::Trace::Emit("effect",
                            {{"type", Utilities::ToString(Utilities::WeaponIntrinsicType::StunnedWeapon)},
                             {"target", target.Name()},
                             {"amount", amount}});
}
} // namespace

void StunEffect::Stun(Role::BaseRole& target, float seconds) {
    Engine::SceneObject& o = target.Object();
    StunEffect* stun = o.GetComponent<StunEffect>();
    if (!stun) stun = o.AddComponent<StunEffect>();
    if (!stun->IsLive()) return;
    if (!stun->_holding) {
        stun->_holding = true;
        stun->_mark = Manager::Factory::Instance().CreateStunEffect(target.ThisTrans().Position());
        auto* receiver = o.GetComponent<Interface::ICanGetStunned>();
        stun->_receiver = receiver;
        // The interface pointer cannot tell whether its object is still there, so the same object
        // is also kept as a component reference that can.
        stun->_receiverComponent = dynamic_cast<Engine::Component*>(receiver);
        if (receiver) {
            Logger::ExtendLog::Log("Stunning");
            receiver->GetStunned();
        }
    }
    TraceStun(o, seconds);
    // The old wait must stop first, or it would end the new stun early: 2 s renewed after 1.5 s
    // ends at 3.5 s, not at 2.
    stun->StopRoutine(stun->_hold);
    stun->_hold = stun->StartRoutine(stun->Hold(seconds));
}

Engine::Routine StunEffect::Hold(float seconds) {
    co_await Engine::Wait(seconds);
    Release();
}

void StunEffect::Release() {
    // Disabling a fighter that is not stunned comes here too, and must do nothing.
    if (!_holding) return;
    _holding = false;
    Manager::Factory::Instance().DestroyItem(_mark.Get(), Utilities::GameConst::EFFECT_POOL);
    _mark.Reset();
    // A receiver that is going away with its fighter releases itself.
    if (_receiverComponent && _receiverComponent->IsLive()) _receiver->ReleaseStunned();
    _receiverComponent.Reset();
    _receiver = nullptr;
    // An amount of 0 marks the end of a stun in the trace.
    TraceStun(Object(), 0);
}

void StunMarkSpin::OnFrame() {
    Engine::Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() + DegreesPerSecond * GetWorld().GetClock().DeltaTime());
}

} // namespace Valdrin::Misc
