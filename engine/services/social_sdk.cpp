/*
 * Current follows a pointer that starts at the local object and is never null.
 */
#include "engine/services/social_sdk.hpp"

namespace Engine {

namespace {
LocalSocialSdk s_local;
SocialSdk* s_current = &s_local;
} // namespace

SocialSdk& SocialSdk::Current() { return *s_current; }

void SocialSdk::Use(SocialSdk* sdk) { s_current = sdk ? sdk : &s_local; }

} // namespace Engine
