#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/services/house_ads.hpp"

#include <string>

namespace Engine {

class Button;
class Label;
class SceneObject;

// Shows the house adverts (HouseAds) while they are the installed advert service: the Banner
// strip, the Interstitial with its close button once it may close, and the rewarded Video with
// its countdown and a skip that gives no reward. Its object lives across scene loads and a
// second copy removes itself. It drives the service's time in real seconds.
//
// A full-screen advert on a phone sends the game to the background and back; with
// PausesApplication the overlay does the same to the world, so the game hears the pause and the
// return exactly as it would on a device.
class HouseAdOverlay : public Component {
public:
    Ref<SceneObject> Banner;
    Ref<SceneObject> Interstitial;
    Ref<Button> CloseButton;
    Ref<Label> CloseText;
    Ref<SceneObject> Video;
    Ref<Label> CountdownText;
    Ref<Button> SkipButton;
    bool PausesApplication = true;
    // Drawing order of the overlay's canvas: above the interface and the scene fade.
    int CanvasOrder = 5000;

    // "Close" once it may; before that the wait, e.g. "Close in 2".
    static std::string CloseCaption(const HouseAds& ads);
    // "Reward in 5".
    static std::string CountdownCaption(const HouseAds& ads);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    static HouseAds* Service();
    void Sync(const HouseAds* ads);

    bool _fullScreen = false;
    bool _duplicate = false;
};

} // namespace Engine
