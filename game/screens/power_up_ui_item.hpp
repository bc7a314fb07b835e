#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/tween.hpp"

#include <functional>

namespace Engine {
class Button;
class FilledImage;
class Label;
class SceneObject;
class Widget;
} // namespace Engine

namespace Valdrin::UI {

// One button of the power-up bar: shows the uses owned and spends one per press; with none left
// it offers one use for a rewarded video or for gold. Cool-downs grey it with a draining overlay.
//
// It fires only while the player lives: a death stops a running cool-down, and only a respawn
// arms it again. Whether a use with none left costs a video or gold is decided at the press (a
// video only when the network is up and one is ready), so offline a use can still be bought. A
// video that completes after the player died credits a use instead of healing a corpse.
class PowerUpUIItem : public Engine::Component {
public:
    static constexpr float GOLD_PUNCH_SECONDS = 0.3f;

    int _id = 0;
    Engine::Ref<Engine::Label> nameText; // the row's name
    Engine::Ref<Engine::Label> amountText;
    Engine::Ref<Engine::SceneObject> amountHolder;
    Engine::Ref<Engine::SceneObject> watchAds;
    Engine::Ref<Engine::Label> watchAdsText;
    Engine::Ref<Engine::Label> goldToBuyText;
    Engine::Ref<Engine::SceneObject> goldToBuyHolder;
    Engine::Ref<Engine::FilledImage> artworkCoolDown;
    Engine::Ref<Engine::Button> takeActionBtn;
    std::function<void()> action;

    void TakeAction();

    int Amount() const { return _amount; }
    bool ReadyToFire() const { return _readyToFire; }
    bool CoolingDown() const { return _coolingDown; }
    bool OffersVideo() const;

protected:
    void OnFirstFrame() override;

private:
    void OnPowerUpChange(int index, int value);
    void OnNewGame();
    void OnPlayerDie();
    void OnPlayerRespawn();
    void WatchAds();
    void OnViewedAds();
    void Fire(const char* how);
    void CoolDown();
    void StopCoolDown();
    void ShowOffer(bool video);
    void ShakePrice();

    int _amount = 0;
    int _goldToBuy = 0;
    bool _haveCoolDown = false;
    float _timeCoolDown = 0;
    bool _readyToFire = true;
    bool _coolingDown = false;
    bool _playerAlive = true;
    Engine::TweenHandle _coolTween;
    Engine::TweenHandle _goldPunch;
};

} // namespace Valdrin::UI
