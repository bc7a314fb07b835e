#pragma once

#include "engine/render/drawable.hpp"

namespace Valdrin::UI {

// The home scene's title, progress line and call to play; a click anywhere starts a fight.
class TitleCard : public Engine::Drawable {
public:
    void Draw(const Engine::DrawContext& ctx) override;

protected:
    void OnCreate() override { ScreenSpace = true; }
    void OnFrame() override;
};

} // namespace Valdrin::UI
