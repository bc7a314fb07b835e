#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace Engine {
class RectTransform;
class UiCanvas;
} // namespace Engine

namespace Valdrin::Manager {

// The power-up bar's effects on the player, and the bar's place above the banner advert: once
// the banner has loaded the bar is lifted by its height, once per gameplay screen.
class PowerUpCollection : public Engine::Component {
public:
    static constexpr float SHIELD_SECONDS = 5;

    Engine::Ref<Engine::RectTransform> powerBaseTransform;
    Engine::Ref<Engine::UiCanvas> canvas;
    bool adjustForBannerAd = true;

    // Half the player's maximum hit points back (rounded down).
    void Healing();
    // The player's protection bubble for SHIELD_SECONDS.
    void ShieldUp();

    bool Adjusted() const { return _adjusted; }
    float AdjustHeight() const { return _adjustHeight; }

protected:
    void OnFirstFrame() override;

private:
    void Lift();

    float _adjustHeight = 0;
    float _baseY = 0;
    bool _adjusted = false;
};

} // namespace Valdrin::Manager
