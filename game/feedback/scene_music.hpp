#pragma once

#include "engine/core/component.hpp"

namespace Valdrin::Misc {

// Starts the scene's music loop with the scene and fades it out when the scene goes.
class SceneMusic : public Engine::Component {
public:
    bool Gameplay = false;

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;
};

} // namespace Valdrin::Misc
