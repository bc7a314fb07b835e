#pragma once

namespace Engine {

// Something polled once per frame after the physics steps (pointer input).
class FramePoller {
public:
    virtual ~FramePoller() = default;
    virtual void Poll() = 0;
};

} // namespace Engine
