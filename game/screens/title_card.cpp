/*
 * Paints the home title screen anew on each Draw and starts the gameplay scene when the pointer is
 * released. Main heights are fractions of the view, while sizes and small offsets are multiplied
 * by the UI scale, so the layout follows both window size and scale.
 */
#include "game/screens/title_card.hpp"

#include "engine/core/world.hpp"
#include "engine/input/pointer.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/palette.hpp"
#include "game/feedback/scene_fader.hpp"
#include "game/foundation/game_const.hpp"
#include "game/foundation/game_data.hpp"

#include <cmath>
#include <string>

namespace Valdrin::UI {

void TitleCard::OnFrame() {
    if (Engine::Pointer::Shared().WentUp())
        Utilities::SceneFader::Instance().LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
}

void TitleCard::Draw(const Engine::DrawContext& ctx) {
    const auto& pal = Engine::Palette::Default();
    auto& canvas = ctx.Paint;
    const float w = static_cast<float>(ctx.View.PixelWidth());
    const float h = static_cast<float>(ctx.View.PixelHeight());
    const float s = ctx.UiScale;
    // Turns a design size into whole pixels: at a scale of 0.5, 150 becomes 75.
    auto px = [s](float v) { return static_cast<int>(std::lround(v * s)); };

    const float cx = w / 2;
    const float titleY = h * 0.16f;
    // The shadow is painted first, slightly right and down, so that the title covers it.
    canvas.DrawText("VALDRIN", cx + 4 * s, titleY + 5 * s, px(150), pal.Shadow, Engine::TextAlign::Center, true);
    canvas.DrawText("VALDRIN", cx, titleY, px(150), pal.TextLight, Engine::TextAlign::Center, true);

    auto& data = Manager::GameData::Instance();
    // Stored levels count from zero, so level 0 reads as "Level 1".
    std::string line = "Level " + std::to_string(data.CurrentLevel() + 1) + "     Gold " + std::to_string(data.Gold());
    float panelW = 560 * s, panelH = 84 * s;
    float panelY = titleY + 200 * s;
    canvas.FillRoundedRect(cx - panelW / 2, panelY, panelW, panelH, 24 * s, pal.UiPanel);
    canvas.OutlineRoundedRect(cx - panelW / 2, panelY, panelW, panelH, 24 * s, 4 * s, pal.UiPanelEdge);
    canvas.DrawText(line, cx, panelY + panelH / 2 - canvas.LineHeight(px(44)) / 2.0f, px(44), pal.TextLight,
                    Engine::TextAlign::Center, true);

    // A slow pulse draws the eye to the call to play.
    float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(GetWorld().GetClock().UnscaledTime()) * 3.0f);
    // The pulse runs between 0.5 and 1.0, about once every 2.1 seconds (2π / 3), on unscaled time,
    // so a changed time scale does not alter it. It fades only the text on top; the shadow keeps
    // its own opacity.
    canvas.DrawText("Click to play", cx + 3 * s, h * 0.86f + 3 * s, px(52), pal.Shadow, Engine::TextAlign::Center, true);
    canvas.DrawText("Click to play", cx, h * 0.86f, px(52), pal.TextLight.WithOpacity(pulse), Engine::TextAlign::Center,
                    true);
}

} // namespace Valdrin::UI
