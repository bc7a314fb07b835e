#pragma once

#include <functional>

namespace Engine {

// What the screens need of the advertising service's rewarded videos: whether one is ready, and
// showing it with what to do when it was watched to the end (or skipped). Until the game binds a
// real service with Use, the stand-in answers that no video is ready.
class RewardedVideos {
public:
    virtual ~RewardedVideos() = default;
    virtual bool IsRewardedVidReady() const = 0;
    virtual void ShowRewardedVid(std::function<void()> completed, std::function<void()> skipped) = 0;

    // The bound service, or the stand-in.
    static RewardedVideos& Current();
    // Null unbinds.
    static void Use(RewardedVideos* service);
};

} // namespace Engine
