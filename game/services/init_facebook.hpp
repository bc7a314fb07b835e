#pragma once

#include "engine/core/component.hpp"

namespace Valdrin::ThirdSDK {

// Starts the social SDK before its first frame and does nothing else.
class InitFacebook : public Engine::Component {
protected:
    void OnFirstFrame() override;
};

} // namespace Valdrin::ThirdSDK
