/*
 * Puts the state of the house ad service on screen and drives its clock. Each frame OnFrame ticks
 * the service, then Sync copies its state into the banner, interstitial and video objects; clicks
 * travel the other way, through Close and Skip. The service is looked up anew at each use, so it
 * can be swapped or removed while the overlay lives.
 */
#include "engine/services/house_ad_overlay.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "engine/core/screen.hpp"

namespace Engine {

namespace {

// Accepts an empty reference, so a layout may leave parts out, and calls SetActive only on a real
// change.
void Show(const Ref<SceneObject>& o, bool shown) {
    if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

} // namespace

std::string HouseAdOverlay::CloseCaption(const HouseAds& ads) {
    return ads.CanClose() ? "Close" : "Close in " + std::to_string(ads.SecondsLeft());
}

std::string HouseAdOverlay::CountdownCaption(const HouseAds& ads) {
    return "Reward in " + std::to_string(ads.SecondsLeft());
}

// Null while another kind of service is installed, such as NoAds; callers must check.
HouseAds* HouseAdOverlay::Service() { return dynamic_cast<HouseAds*>(&Ads::Current()); }

void HouseAdOverlay::OnCreate() {
    for (auto& o : GetWorld().Objects()) {
        // Overlays already destroyed do not count, so a new one can take their place.
        if (o.get() == &Object() || o->IsDestroyed()) continue;
        if (o->GetComponent<HouseAdOverlay>()) {
            // Keeps OnFirstFrame from subscribing the buttons of an overlay that is being
            // discarded.
            _duplicate = true;
            GetWorld().Destroy(&Object());
            return;
        }
    }
    GetWorld().MarkPersistent(Object());
}

void HouseAdOverlay::OnFirstFrame() {
    if (_duplicate) return;
    // Set here: a canvas takes its default order at its own creation.
    if (auto* canvas = GetComponent<UiCanvas>()) canvas->SortingOrder = CanvasOrder;
    if (CloseButton)
        CloseButton->OnClick.Subscribe(this, [] {
            if (HouseAds* ads = Service()) ads->Close();
        });
    if (SkipButton)
        SkipButton->OnClick.Subscribe(this, [] {
            if (HouseAds* ads = Service()) ads->Skip();
        });
    Sync(Service());
}

void HouseAdOverlay::OnFrame() {
    HouseAds* ads = Service();
    // Unscaled time, so the game's time scale does not stretch the countdowns.
    if (ads) ads->Tick(GetWorld().GetClock().UnscaledDeltaTime());
    Sync(ads);
}

void HouseAdOverlay::Sync(const HouseAds* ads) {
    // Without a service this reads as Nothing, so removing it mid-ad hides the ad and takes the
    // full-screen exit path below.
    const HouseAds::Showing showing = ads ? ads->Current() : HouseAds::Showing::Nothing;
    Show(Banner, ads && ads->BannerVisible());
    // The strip is as tall as the adaptive Banner the game makes room for.
    if (Banner && Banner->ActiveSelf()) {
        auto* rect = Banner->GetComponent<RectTransform>();
        auto* canvas = GetComponent<UiCanvas>();
        // Converts pixels to canvas units: a 1080 pixel high screen gives 90 pixels, which at a
        // canvas scale of 1.5 is 60 units.
        if (rect && canvas)
            rect->SizeDelta.y = static_cast<float>(Ads::BannerHeightPixels(Screen::Height)) /
                                canvas->ScaleFor(Screen::Width, Screen::Height);
    }
    Show(Interstitial, showing == HouseAds::Showing::Interstitial);
    Show(Video, showing == HouseAds::Showing::Video);
    if (ads && showing == HouseAds::Showing::Interstitial) {
        if (CloseText) CloseText->Text = CloseCaption(*ads);
        if (CloseButton) CloseButton->Interactable = ads->CanClose();
    }
    if (ads && showing == HouseAds::Showing::Video && CountdownText) CountdownText->Text = CountdownCaption(*ads);

    const bool fullScreen = showing != HouseAds::Showing::Nothing;
    // Past this point only when full-screen display starts or ends, so the pause state is not
    // forced again on every frame.
    if (fullScreen == _fullScreen) return;
    _fullScreen = fullScreen;
    if (PausesApplication && GetWorld().ApplicationPaused() != fullScreen) GetWorld().SetApplicationPaused(fullScreen);
}

} // namespace Engine
