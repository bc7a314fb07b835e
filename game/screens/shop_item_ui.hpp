#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/progression/reward_data.hpp"
#include "game/screens/button_shake.hpp"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Label;
class RectTransform;
} // namespace Engine

namespace Valdrin::UI::Misc {

// One item of the shop: gives its rewards (or runs its action) for its gold price or for a
// rewarded video. The gold is taken and stored before anything is given. Each purchase is
// traced as `shop` {item, by} (by "gold" or "video").
class ShopItemUI : public Engine::Component {
public:
    int _id = 0;
    int _goldToBuy = 0;
    Engine::Ref<Engine::Label> goldToBuyText;
    // What the card says it gives: `RewardText`, or else the rewards one a line.
    Engine::Ref<Engine::Label> rewardText;
    // The video button's caption: how many videos are left today, or the cool-down.
    Engine::Ref<Engine::Label> VideoText;
    std::string RewardText;
    // The item's name, which a confirmation of several rewards shows.
    std::string _name;
    // The gold button, shaken when the player is short of gold.
    Engine::Ref<Engine::RectTransform> btnAction;
    bool _useReward = true;
    std::vector<Data::RewardData> _listReward;
    std::vector<std::function<void()>> _actionReward;

    void SpendGold();
    void WatchAds();
    void OnWatchAdsComplete();
    void Claim();

protected:
    void OnFirstFrame() override;

private:
    // The item whose cool-down a video starts: one that gives gold for a video alone; else -1.
    int CoolDownItem() const;
    void ShowVideosLeft();
    ButtonShake _goldPunch;
};

} // namespace Valdrin::UI::Misc
