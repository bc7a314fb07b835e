#pragma once

#include "engine/render/color.hpp"
#include "engine/render/drawable.hpp"
#include "engine/timing/tween.hpp"
#include "game/foundation/enums.hpp"

#include <string>
#include <string_view>

namespace Valdrin::Misc {

// One toast: a rounded panel with a line of text that slides down from the top of the screen,
// stays a moment, fades and goes back to "InformPool" by itself.
class Inform : public Engine::Drawable {
public:
    Utilities::InformType type = Utilities::InformType::Warning;
    std::string contentText;
    Engine::Color Edge{255, 174, 66};
    float SlideTime = 0.25f;
    float HoldTime = 1.6f;
    float FadeTime = 0.35f;

    // Empty content shows the name of the toast's own kind.
    void SetContent(std::string_view content);
    void AutoPool();
    float TotalTime() const { return SlideTime + HoldTime + FadeTime; }
    // Seconds since it was taken from its pool.
    float Age() const { return _age; }

    void Draw(const Engine::DrawContext& ctx) override;

    static const char* TypeName(Utilities::InformType type);

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    float _age = 0;
    Engine::TweenHandle _show;
};

} // namespace Valdrin::Misc
