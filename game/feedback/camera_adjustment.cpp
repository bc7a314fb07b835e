/*
 * Fits the camera to the play field at the first frame and after a change of pixel size, publishes
 * the result in PlayField, and replays two prepared shakes when the shake event is raised.
 */
#include "game/feedback/camera_adjustment.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "game/combat/fight_events.hpp"

namespace Valdrin::Utilities {

// The axis that needs more world units per pixel fills the screen exactly and the other shows a
// surplus: 1024 x 768 gives 64 x 48, and 2000 x 900 gives 80 x 36.
void CameraAdjustment::Fit(int width, int height, float& trueWidth, float& trueHeight) {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    if (_width / w > _height / h) {
        trueWidth = _width;
        trueHeight = _width / w * h;
    } else {
        trueWidth = _height / h * w;
        trueHeight = _height;
    }
}

void CameraAdjustment::OnCreate() {
    PersistentSingleton::OnCreate();
    // A duplicate stops here, so it neither replaces the published camera nor subscribes to the
    // shake.
    if (!IsInstance()) return;
    _cam = GetComponent<Engine::Camera>();
    PlayField::FittedCamera = _cam;
    Role::FightEvents::OnShake.Subscribe(this, [this] { Shake(); });
}

void CameraAdjustment::AdjustCam() {
    if (!_cam) return;
    _fittedWidth = _cam->PixelWidth();
    _fittedHeight = _cam->PixelHeight();
    Fit(_fittedWidth, _fittedHeight, PlayField::VisibleWidth, PlayField::VisibleHeight);
    _cam->OrthographicSize = PlayField::VisibleHeight / 2;
}

void CameraAdjustment::OnFirstFrame() {
    AdjustCam();
    auto& tweens = GetWorld().GetTweens();
    Engine::Transform& t = GetTransform();
    // Kept alive and paused, so that Shake can restart the same two tweens each time.
    _shakeRotation = tweens.ShakeRotation(t, 0.15f, 1.5f, 2, 75, true).SetAutoKill(false).Pause();
    _shakePosition = tweens.ShakePosition(t, 0.15f, 0.15f, 2, 75, true).SetAutoKill(false).Pause();
}

void CameraAdjustment::OnFrame() {
    // A window can be resized or turned at any time; keep the field fitted to it.
    if (_cam && (_cam->PixelWidth() != _fittedWidth || _cam->PixelHeight() != _fittedHeight)) AdjustCam();
}

void CameraAdjustment::Shake() {
    _shakeRotation.Restart();
    _shakePosition.Restart();
}

} // namespace Valdrin::Utilities
