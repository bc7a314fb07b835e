/*
 * Raises an opaque cover just before a scene load is requested, then lets a tween owned by the
 * cover fade it away. The overloads taking an index look up the scene's name and pass it on to
 * those taking a name, which raise the cover.
 */
#include "game/feedback/scene_fader.hpp"

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/canvas.hpp"

namespace Valdrin::Utilities {

void FadeCover::Show() {
    Alpha = 1;
    // An earlier fade still running would go on lowering Alpha under the new cover.
    _fade.Kill();
    // The short delay lets the new scene draw its first frame under the full cover.
    _fade = GetWorld()
                .GetTweens()
                .Value(1, 0, FadeOutSeconds, [this](float a) { Alpha = a; }, this)
                .SetDelay(0.1f)
                .SetEase(Engine::Ease::InOutSine)
                .SetUnscaled();
}

void FadeCover::Draw(const Engine::DrawContext& ctx) {
    if (Alpha <= 0) return;
    ctx.Paint.FillRect(0, 0, static_cast<float>(ctx.View.PixelWidth()), static_cast<float>(ctx.View.PixelHeight()),
                       Tint.WithOpacity(Alpha));
}

void SceneFader::LoadScene(const std::string& sceneName) {
    // Without a cover the scene still changes, just in plain view.
    if (_fader) _fader->Show();
    GetWorld().LoadScene(sceneName);
}

void SceneFader::LoadScene(int sceneBuildIndex) { LoadScene(GetWorld().SceneNameAt(sceneBuildIndex)); }

std::shared_ptr<Engine::SceneLoadOperation> SceneFader::LoadSceneAsync(const std::string& sceneName) {
    if (_fader) _fader->Show();
    return GetWorld().LoadSceneAsync(sceneName);
}

std::shared_ptr<Engine::SceneLoadOperation> SceneFader::LoadSceneAsync(int sceneBuildIndex) {
    return LoadSceneAsync(GetWorld().SceneNameAt(sceneBuildIndex));
}

} // namespace Valdrin::Utilities
