#pragma once

#include "engine/ui/widget.hpp"

#include <string_view>

namespace Valdrin::UI {

// The mystery chest, drawn from shapes in the palette's wood, metal and gold. A closed chest
// idles ("ChestIdle") or, when it can be opened, glows, bounces and sparkles ("ChestAvailable");
// an opened one (Opened) stands with its lid thrown back and light pouring out. Moves on
// unscaled time, so it is alive over a paused fight too.
class ChestView : public Engine::Widget {
public:
    static constexpr const char* CHEST_ANIM_IDLE = "ChestIdle";
    static constexpr const char* CHEST_ANIM_AVAILABLE = "ChestAvailable";

    bool Opened = false;

    // A state by its name; another name leaves the chest as it is.
    void Play(std::string_view state);
    bool IsAvailable() const { return _available; }

protected:
    void OnFrame() override;
    void Paint(Engine::Canvas& canvas, const Engine::UiRect& rect, float scale) override;

private:
    bool _available = false;
    float _time = 0;
};

} // namespace Valdrin::UI
