#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace Engine {
class RectTransform;
}

namespace Valdrin::UI {

// The first fight's lesson: a Finger pulls back from a point, over and over, under a line that
// says what to do, until the player's first throw leaves. Shown once per save, on the first
// level only; the save keeps that it was learnt. The Card steps aside while a Finger is down, so
// the aim line it teaches shows.
class ThrowHint : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> Card;
    static constexpr float CYCLE_SECONDS = 1.6f; // one pull, real time
    static constexpr float PULL_SHARE = 0.6f;    // of the cycle spent pulling; the rest holds

    Engine::Ref<Engine::RectTransform> Finger;
    Engine::Vec2 PullFrom; // reference units, the Finger's anchored position
    Engine::Vec2 PullTo;

    // Whether this save still has the lesson to give.
    static bool Due();
    bool Showing() const;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Learnt();

    float _clock = 0;
};

} // namespace Valdrin::UI
