#pragma once

#include "engine/render/color.hpp"

#include <span>
#include <string_view>

namespace Engine {

// The game's colours, in one place so every screen and fighter agrees. Warm daylight: a hazy
// sky over mauve and olive hills, earthy ground, a plum-black ink for outlines and text.
struct Palette {
    Color SkyTop;
    Color SkyBottom;
    Color FarHills;
    Color NearHills;
    Color Ground;
    Color GroundEdge;

    Color Outline;
    Color Shadow; // translucent, for drop shadows under fighters and text
    Color Skin;
    Color PlayerCloth;
    Color PlayerClothDark;
    Color EnemyCloth;
    Color EnemyClothDark;
    Color EnemyOchre;
    Color Metal;
    Color MetalDark;
    Color Wood;
    Color WoodDark;
    Color Gold;
    Color Blood;

    Color UiPanel;
    Color UiPanelEdge;
    Color TextLight;
    Color TextDark;
    Color Accent;
    Color Success;
    Color Warning;
    Color Alert;

    static const Palette& Default();

    // By snake_case field name ("sky_top", "ui_panel_edge"), for colours named in data files.
    // Null for an unknown name.
    const Color* Find(std::string_view name) const;
    // Every field name Find knows, in field order.
    static std::span<const std::string_view> Names();
};

} // namespace Engine
