#pragma once

#include <vector>

namespace Valdrin::Manager {

// The game's sound effects as synthesis recipes. Each returns mono samples at 44.1 kHz, peak
// levelled for its place in the mix; `variant` (0, 1, 2...) changes pitch and noise so repeats
// of a list sound do not sound like the same sample.
struct SfxRecipes {
    static std::vector<float> SpearWhoosh(int variant);
    static std::vector<float> ArrowTwang(int variant);
    static std::vector<float> FireballWhoomp(int variant);
    static std::vector<float> HitBody(int variant);
    static std::vector<float> HitHead(int variant);
    static std::vector<float> FireballBlast(int variant);
    static std::vector<float> InjuryGrunt(int variant);
    static std::vector<float> EnemyDeath(int variant);
    static std::vector<float> PlayerDeath(int variant);
    static std::vector<float> MetalClang();
    static std::vector<float> ShieldClang();
    static std::vector<float> SwordSwoosh();
    static std::vector<float> HealingShimmer();
    static std::vector<float> ShieldBubble();
    static std::vector<float> CoinsJingle();
    static std::vector<float> UiClick();
    static std::vector<float> LevelUpFanfare();
    static std::vector<float> ChestOpen();
    static std::vector<float> RewardChime();
};

} // namespace Valdrin::Manager
