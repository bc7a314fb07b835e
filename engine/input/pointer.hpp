#pragma once

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"

#include <vector>

namespace Engine {

enum class PointerEventType { Down, Move, Up };

struct PointerEvent {
    PointerEventType Type;
    Vec2 Pixel;
};

// The single pointer (mouse or first finger). The host queues events as they arrive; each frame
// the world polls them in, after the physics steps, so game code sees one consistent state.
class Pointer : public FramePoller {
public:
    static Pointer& Shared();

    void Queue(PointerEvent e) { _queued.push_back(e); }
    void Poll() override;
    void Reset();

    bool IsDown() const { return _down; }
    bool WentDown() const { return _wentDown; }
    bool WentUp() const { return _wentUp; }
    Vec2 Position() const { return _position; }

private:
    std::vector<PointerEvent> _queued;
    Vec2 _position;
    bool _down = false;
    bool _wentDown = false;
    bool _wentUp = false;
};

} // namespace Engine
