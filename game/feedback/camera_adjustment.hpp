#pragma once

#include "engine/render/camera.hpp"
#include "engine/timing/tween.hpp"
#include "game/foundation/play_field.hpp"
#include "game/foundation/singleton.hpp"

namespace Valdrin::Utilities {

// Fits the orthographic camera so the whole 64 x 36 play field is visible on any screen shape,
// publishes the visible world size, and plays the short camera shake.
class CameraAdjustment : public PersistentSingleton<CameraAdjustment> {
public:
    static float TrueWidth() { return PlayField::VisibleWidth; }
    static float TrueHeight() { return PlayField::VisibleHeight; }
    Engine::Camera* Cam() const { return _cam.Get(); }

    void AdjustCam();
    // Plays the shake from its start; overlapping shakes do not add up.
    void Shake();

    // The fitting rule for a screen of width x height pixels.
    static void Fit(int width, int height, float& trueWidth, float& trueHeight);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    static inline float _height = 36;
    static inline float _width = 64;

    Engine::Ref<Engine::Camera> _cam;
    Engine::TweenHandle _shakeRotation;
    Engine::TweenHandle _shakePosition;
    int _fittedWidth = 0;
    int _fittedHeight = 0;
};

} // namespace Valdrin::Utilities
