/*
 * Draws the icon on an offscreen square and saves it: background first, then the helmet, then the
 * weapon turned by 45 over it, since later painting covers earlier. Sizes are fractions of the
 * side, so the design scales with the requested width. The exit code is 1, with a line on stderr,
 * when the picture cannot be created or written.
 */
#include "app/icon.hpp"

#include "engine/render/palette.hpp"
#include "engine/render/render_target.hpp"
#include "engine/ui/shape_picture.hpp"
#include "game/content/item_pictures.hpp"

#include <cstdio>

namespace Valdrin::App {

namespace {

// A picture painted straight onto a canvas, outside any interface.
class IconPicture : public Engine::ShapePicture {
public:
    using ShapePicture::Paint;
};

void PaintPicture(Engine::Canvas& canvas, std::vector<Engine::PictureShape> shapes, float rotation,
                  const Engine::UiRect& rect) {
    IconPicture picture;
    picture.Shapes = std::move(shapes);
    picture.Rotation = rotation;
    picture.Margin = 0;
    picture.Paint(canvas, rect, 1);
}

} // namespace

int RunIcon(const Options& o) {
    auto target = Engine::RenderTarget::CreateOffscreen(o.Width, o.Width);
    if (!target) {
        std::fprintf(stderr, "valdrin: cannot create a %dx%d picture: %s\n", o.Width, o.Width, SDL_GetError());
        return 1;
    }
    Engine::Canvas& canvas = target->GetCanvas();
    const Engine::Palette& colours = Engine::Palette::Default();
    const auto side = static_cast<float>(o.Width);
    // A launcher may cut a maskable icon down to the circle of 80% of its side.
    const float inset = side * (o.Maskable ? 0.2f : 0.06f);
    // A maskable icon keeps square corners, because the launcher's mask does the cutting.
    const float round = o.Maskable ? 0 : side * 0.18f;
    // Starts fully transparent, so what lies outside the rounded corners stays see-through.
    canvas.Clear({0, 0, 0, 0});
    if (o.Maskable) {
        canvas.FillVerticalGradient(0, 0, side, side, colours.SkyTop, colours.SkyBottom);
    } else {
        canvas.FillRoundedRect(0, 0, side, side, round, colours.SkyBottom);
        canvas.OutlineRoundedRect(0, 0, side, side, round, side * 0.02f, colours.Outline);
    }
    // With a maskable side of 100 the inset is 20 and inner is 60: the helmet starts at 20 + 10.8
    // = 30.8, is 38.4 wide and ends at 69.2, centred on 50.
    const float inner = side - 2 * inset;
    PaintPicture(canvas, Content::ItemPictures(Utilities::StuffType::Helmet)[0], 0,
                 {inset + inner * 0.18f, inset + inner * 0.18f, inner * 0.64f, inner * 0.64f});
    PaintPicture(canvas, Content::ItemPictures(Utilities::StuffType::Weapon)[0], 45,
                 {inset, inset, inner, inner});
    // Drawing the canvas still holds has to reach the target before the picture is saved.
    canvas.Flush();
    if (!target->SavePng(o.OutPath)) {
        std::fprintf(stderr, "valdrin: cannot write %s: %s\n", o.OutPath.c_str(), SDL_GetError());
        return 1;
    }
    return 0;
}

} // namespace Valdrin::App
