/*
 * Current hands out the object last given to Use, or a do-nothing one, so it works before anything
 * is bound.
 */
#include "engine/services/rewarded_video.hpp"

namespace Engine {

namespace {

class NoVideoReady final : public RewardedVideos {
public:
    bool IsRewardedVidReady() const override { return false; }
    // Neither callback is ever called.
    void ShowRewardedVid(std::function<void()>, std::function<void()>) override {}
};

RewardedVideos* g_bound = nullptr;

} // namespace

RewardedVideos& RewardedVideos::Current() {
    static NoVideoReady standIn;
    return g_bound ? *g_bound : standIn;
}

void RewardedVideos::Use(RewardedVideos* service) {
    g_bound = service;
}

} // namespace Engine
