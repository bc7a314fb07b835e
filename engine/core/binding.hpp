#pragma once

#include "engine/core/ref.hpp"

#include <cstdint>
#include <memory>

namespace Engine {

class Component;

// What timed work (a delayed call, an interval timer, a tween) is bound to. Made from a scene
// object or component pointer, it lasts the target's whole life; made by UseOf, it lasts one
// use of a component: from being enabled to being disabled, which for a pooled object is one
// trip out of its pool. Work whose binding has ended is dropped silently and never runs again,
// so an object taken from its pool again inherits nothing from its last trip.
class Binding {
public:
    Binding() = default;
    // The whole life of `target` (none when null).
    Binding(const Lifetime* target) : _key(target) {
        if (target) _token = target->Token();
    }

    bool Ended() const { return _token && (_token->Destroyed || (_perUse && _token->LiveEnds != _use)); }
    // Has the end of this binding counted in LifeToken::WatchedEnds from now on.
    void Watch() const {
        if (_token)
            _token->Watched |= _perUse ? LifeToken::WATCH_LIFE | LifeToken::WATCH_USE : LifeToken::WATCH_LIFE;
    }
    // The object or component the work belongs to (the key tweens are killed by).
    const Lifetime* Key() const { return _key; }

private:
    friend Binding UseOf(const Component& component);

    std::shared_ptr<LifeToken> _token;
    const Lifetime* _key = nullptr;
    uint32_t _use = 0;
    bool _perUse = false;
};

// The current use of a component. A component that is not live has no current use: work bound
// to it then is dropped at once.
Binding UseOf(const Component& component);

} // namespace Engine
