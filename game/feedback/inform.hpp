#pragma once

#include "engine/render/color.hpp"
#include "engine/render/drawable.hpp"
#include "engine/timing/tween.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/foundation/enums.hpp"

#include <string>
#include <string_view>

namespace Valdrin::Misc {

// One toast: a rounded panel with a line of text that slides down from the top of the screen,
// stays a moment, fades and goes back to "InformPool" by itself. It rests centred, its top RestTop
// reference units from the screen's top, at most MaxWidth wide (a longer line is set smaller).
class Inform : public Engine::Drawable {
public:
    Utilities::InformType type = Utilities::InformType::Warning;
    std::string contentText;
    Engine::Color Edge{255, 174, 66};
    float SlideTime = 0.25f;
    float HoldTime = 1.6f;
    float FadeTime = 0.35f;
    float RestTop = 176;
    float MaxWidth = 1140;
    int TextSize = 40;

    // Empty content shows the name of the toast's own kind.
    void SetContent(std::string_view content);
    void AutoPool();
    float TotalTime() const { return SlideTime + HoldTime + FadeTime; }
    // Seconds since it was taken from its pool.
    float Age() const { return _age; }
    // Where the last drawing put the panel once slid in, in pixels.
    const Engine::UiRect& RestRect() const { return _restRect; }

    void Draw(const Engine::DrawContext& ctx) override;

    static const char* TypeName(Utilities::InformType type);

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    float _age = 0;
    Engine::UiRect _restRect;
    Engine::TweenHandle _show;
};

} // namespace Valdrin::Misc
