/*
 * Init is called without a callback, so no result is seen here.
 */
#include "game/services/init_facebook.hpp"

#include "engine/services/social_sdk.hpp"

namespace Valdrin::ThirdSDK {

void InitFacebook::OnFirstFrame() { Engine::SocialSdk::Current().Init(); }

} // namespace Valdrin::ThirdSDK
