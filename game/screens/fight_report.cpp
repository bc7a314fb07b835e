/*
 * Counts gold and headshots from a level's start and writes the closing line when the boss falls
 * or the player is lost. Start() clears the counts, Won() fixes the time, and gold that arrives
 * afterwards rewrites the win line. A negative _wonAfter marks a fight not yet won, so gold earned
 * during it changes no text.
 */
#include "game/screens/fight_report.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/label.hpp"
#include "game/combat/fight_events.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/enums.hpp"
#include "game/foundation/game_data.hpp"
#include "game/level/enemy_manager.hpp"

#include <cmath>
#include <cstdio>

namespace Valdrin::UI {

namespace {

using Utilities::CommonEnemyType;

// The pieces of one losing line; a boss's name takes the place of Who, while the weapon and advice
// stay.
struct Cause {
    CommonEnemyType Kind;
    const char* Who;    // with its article
    const char* Weapon; // what it struck with
    const char* Advice;
};
constexpr Cause CAUSES[] = {
    {CommonEnemyType::Archer, "an archer", "arrow", "Arrows fly slowly: strike the archer first."},
    {CommonEnemyType::Caster, "a caster", "spear", "Throw first, or knock its spear aside with yours."},
    {CommonEnemyType::Bomber, "a bomber", "bomb", "Fell the bomber before its bomb lands."},
    {CommonEnemyType::Wizard, "a wizard", "fireball", "A fireball kills at a touch: raise the bubble."},
    {CommonEnemyType::Swordman, "a swordman", "blade", "Swordmen walk up to you: fell them on their way."},
};

} // namespace

std::string FightReport::WinLine(int gold, int headshots, float seconds) {
    // Rounded before the split into minutes and seconds, so 59.6 s reads 1:00 and not 0:60.
    const int whole = static_cast<int>(std::lround(seconds));
    char time[16];
    std::snprintf(time, sizeof time, "%d:%02d", whole / 60, whole % 60);
    return "Gold +" + std::to_string(gold) + "    Headshots " + std::to_string(headshots) + "    Time " + time;
}

std::string FightReport::LoseLine(int kind, const std::string& boss) {
    for (const Cause& c : CAUSES)
        if (static_cast<int>(c.Kind) == kind)
            return "Killed by " + (boss.empty() ? std::string(c.Who) : boss) + "'s " + c.Weapon + ".<br>" + c.Advice;
    return "Every enemy you fell is one less shooting back.";
}

void FightReport::OnFirstFrame() {
    Manager::EnemyManager::OnLevelStart.Subscribe(this, [this](int) { Start(); });
    // The boss's coins land after its fall: the line follows them.
    Manager::GameData::OnGoldChange.Subscribe(this, [this](int delta) {
        // Spending is left out, so the line shows gold earned and not the balance.
        if (delta <= 0) return;
        _gold += delta;
        if (_wonAfter >= 0) ShowWin();
    });
    Manager::GameData::OnNumberHeadshotChange.Subscribe(this, [this](int) { ++_headshots; });
    GameplayUI::OnBossDie.Subscribe(this, [this] { Won(); });
    Role::FightEvents::OnPlayerLost.Subscribe(this, [this] { Lost(); });
    // Covers a level whose start event was raised before this subscription.
    Start();
}

void FightReport::Start() {
    _gold = 0;
    _headshots = 0;
    _startedAt = GetWorld().GetClock().GameTime();
    _wonAfter = -1;
}

void FightReport::Won() {
    _wonAfter = static_cast<float>(GetWorld().GetClock().GameTime() - _startedAt);
    ShowWin();
}

void FightReport::ShowWin() {
    if (Engine::Label* text = WinText.Get()) text->Text = WinLine(_gold, _headshots, _wonAfter);
}

void FightReport::Lost() {
    Engine::Label* text = LoseText.Get();
    const Role::PlayerRole* player = Role::Player::Role();
    // Without a label or a player the panel keeps its former text.
    if (!text || !player) return;
    text->Text = LoseLine(player->LastBlow().Kind, player->LastBlow().Boss);
}

} // namespace Valdrin::UI
