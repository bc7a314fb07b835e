#pragma once

#include "engine/core/frame_poller.hpp"
#include "engine/core/math.hpp"

#include <vector>

namespace Engine {

enum class PointerEventType { Down, Move, Up };

struct PointerEvent {
    PointerEventType Type;
    Vec2 Pixel;
};

// The single pointer (mouse or first finger). The host queues events as they arrive; each frame
// the world polls them in, after the physics steps, so game code sees one consistent state.
// Position is where the pointer was last; a press and the moves after it can arrive in the same
// frame, so the press keeps its own point (DownPosition).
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
    // Where the latest press touched down (this frame's when WentDown).
    Vec2 DownPosition() const { return _downPosition; }

private:
    std::vector<PointerEvent> _queued;
    Vec2 _position;
    Vec2 _downPosition;
    bool _down = false;
    bool _wentDown = false;
    bool _wentUp = false;
};

} // namespace Engine
