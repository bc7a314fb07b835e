/*
 * Turns queued pointer events into per-frame state, applied in arrival order.
 */
#include "engine/input/pointer.hpp"

namespace Engine {

Pointer& Pointer::Shared() {
    static Pointer pointer;
    return pointer;
}

void Pointer::Poll() {
    // Both edges last until the next poll; a press and release in one batch set both, with _down
    // already false.
    _wentDown = false;
    _wentUp = false;
    for (const PointerEvent& e : _queued) {
        _position = e.Pixel;
        if (e.Type == PointerEventType::Down) {
            _downPosition = e.Pixel;
            _down = true;
            _wentDown = true;
        } else if (e.Type == PointerEventType::Up) {
            _down = false;
            _wentUp = true;
        }
    }
    _queued.clear();
}

void Pointer::Reset() {
    _queued.clear();
    _down = _wentDown = _wentUp = false;
}

} // namespace Engine
