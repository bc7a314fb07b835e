#pragma once

#include "engine/render/color.hpp"
#include "engine/render/drawable.hpp"
#include "engine/timing/tween.hpp"
#include "game/foundation/singleton.hpp"

#include <memory>
#include <string>

namespace Engine {
struct SceneLoadOperation;
}

namespace Valdrin::Utilities {

// The full-screen cover that hides a scene change; it fades itself out.
class FadeCover : public Engine::Drawable {
public:
    Engine::Color Tint{18, 16, 24};
    float Alpha = 0;
    float FadeOutSeconds = 0.45f;

    // Covers the screen at once, then fades away on real time (a paused game still fades).
    void Show();
    void Draw(const Engine::DrawContext& ctx) override;

protected:
    void OnCreate() override {
        ScreenSpace = true;
        SortingOrder = 10000;
    }

private:
    Engine::TweenHandle _fade;
};

// Switches scenes behind the cover. Scenes are loaded in single mode, replacing the current one.
class SceneFader : public PersistentSingleton<SceneFader> {
public:
    Engine::Ref<FadeCover> _fader;

    void LoadScene(const std::string& sceneName);
    void LoadScene(int sceneBuildIndex);
    std::shared_ptr<Engine::SceneLoadOperation> LoadSceneAsync(const std::string& sceneName);
    std::shared_ptr<Engine::SceneLoadOperation> LoadSceneAsync(int sceneBuildIndex);
};

} // namespace Valdrin::Utilities
