/*
 * Holds the built-in colours and lets callers look up a palette's colours by text name. One table
 * pairs each name with a pointer to a Palette member, and both Find and the list returned by Names
 * come from it, so the two cannot disagree. Adding a colour means extending the struct, the
 * default values and the table together.
 */
#include "engine/render/palette.hpp"

#include <array>

namespace Engine {

namespace {

constexpr Color Hex(std::string_view hex) {
    return Color::FromHex(hex);
}

// Designated initialisers must follow the struct's declaration order. A field left out here can
// still compile and would take Color's default value, as the size check below covers only the
// table.
const Palette DEFAULT_PALETTE{
    .SkyTop = Hex("#6fa6c8"),
    .SkyBottom = Hex("#f7dcae"),
    .FarHills = Hex("#b8a3b4"),
    .NearHills = Hex("#7e9a5e"),
    .Ground = Hex("#9a7450"),
    .GroundEdge = Hex("#6a8a3e"),

    .Outline = Hex("#2a1f2d"),
    .Shadow = Hex("#2a1f2d5a"),
    .Skin = Hex("#eab38c"),
    .PlayerCloth = Hex("#3d78c2"),
    .PlayerClothDark = Hex("#27508a"),
    .EnemyCloth = Hex("#c0433a"),
    .EnemyClothDark = Hex("#852c29"),
    .EnemyOchre = Hex("#d39a3b"),
    .Metal = Hex("#d3d9de"),
    .MetalDark = Hex("#87919c"),
    .Wood = Hex("#a06d40"),
    .WoodDark = Hex("#6b4428"),
    .Gold = Hex("#f5c542"),
    .Blood = Hex("#a61f2b"),

    .UiPanel = Hex("#2f2738eb"),
    .UiPanelEdge = Hex("#c99a52"),
    .TextLight = Hex("#fbf4e6"),
    .TextDark = Hex("#2a1f2d"),
    .Accent = Hex("#ef8a37"),
    .Success = Hex("#6dbb4a"),
    .Warning = Hex("#f2b233"),
    .Alert = Hex("#de473c"),
};

// Pointing at a member rather than at a colour lets the same table serve any Palette instance, not
// just the default one.
struct NamedField {
    std::string_view Name;
    Color Palette::*Field;
};

// Keep the entries in the struct's order, which Names promises to its callers. The size check
// compares totals only, so it notices neither a swapped pair nor a name bound to the wrong member.
constexpr std::array FIELDS{
    NamedField{"sky_top", &Palette::SkyTop},
    NamedField{"sky_bottom", &Palette::SkyBottom},
    NamedField{"far_hills", &Palette::FarHills},
    NamedField{"near_hills", &Palette::NearHills},
    NamedField{"ground", &Palette::Ground},
    NamedField{"ground_edge", &Palette::GroundEdge},
    NamedField{"outline", &Palette::Outline},
    NamedField{"shadow", &Palette::Shadow},
    NamedField{"skin", &Palette::Skin},
    NamedField{"player_cloth", &Palette::PlayerCloth},
    NamedField{"player_cloth_dark", &Palette::PlayerClothDark},
    NamedField{"enemy_cloth", &Palette::EnemyCloth},
    NamedField{"enemy_cloth_dark", &Palette::EnemyClothDark},
    NamedField{"enemy_ochre", &Palette::EnemyOchre},
    NamedField{"metal", &Palette::Metal},
    NamedField{"metal_dark", &Palette::MetalDark},
    NamedField{"wood", &Palette::Wood},
    NamedField{"wood_dark", &Palette::WoodDark},
    NamedField{"gold", &Palette::Gold},
    NamedField{"blood", &Palette::Blood},
    NamedField{"ui_panel", &Palette::UiPanel},
    NamedField{"ui_panel_edge", &Palette::UiPanelEdge},
    NamedField{"text_light", &Palette::TextLight},
    NamedField{"text_dark", &Palette::TextDark},
    NamedField{"accent", &Palette::Accent},
    NamedField{"success", &Palette::Success},
    NamedField{"warning", &Palette::Warning},
    NamedField{"alert", &Palette::Alert},
};

// Kept next to FIELDS so a field added to the struct but not here fails to build.
static_assert(FIELDS.size() * sizeof(Color) == sizeof(Palette));

// Copied out at compile time because Names hands out a contiguous span of names, while in FIELDS
// they sit between member pointers.
constexpr auto NAMES = [] {
    std::array<std::string_view, FIELDS.size()> names{};
    for (size_t i = 0; i < FIELDS.size(); ++i)
        names[i] = FIELDS[i].Name;
    return names;
}();

} // namespace

const Palette& Palette::Default() {
    return DEFAULT_PALETTE;
}

// Compares names exactly, case included, in a linear scan over the small table. The result points
// into this palette, so it must not outlive it, and it sees later changes to that field.
const Color* Palette::Find(std::string_view name) const {
    for (const NamedField& f : FIELDS) {
        if (f.Name == name) return &(this->*f.Field);
    }
    return nullptr;
}

std::span<const std::string_view> Palette::Names() {
    // The span refers to an array with static lifetime, so callers may keep it.
    return NAMES;
}

} // namespace Engine
