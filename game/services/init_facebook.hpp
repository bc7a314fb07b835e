#pragma once

#include "engine/core/component.hpp"

namespace Valdrin::ThirdSDK {

// Stands in for the Facebook start-up: here it starts Engine::SocialSdk before its first frame
// and does nothing else.
class InitFacebook : public Engine::Component {
protected:
    void OnFirstFrame() override;
};

} // namespace Valdrin::ThirdSDK
