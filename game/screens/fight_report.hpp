#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

#include <string>

namespace Engine {
class Label;
}

namespace Valdrin::UI {

// Says how a fight ended. The win panel's line: the gold the level earned, its headshots and how
// long it took; the restart panel's: what killed the player ("a wizard's fireball") and one line
// of advice against it. Counted from each level's start.
class FightReport : public Engine::Component {
public:
    Engine::Ref<Engine::Label> WinText;
    Engine::Ref<Engine::Label> LoseText;

    static std::string WinLine(int gold, int headshots, float seconds);
    // `kind` a CommonEnemyType, -1 for none known; `boss` the boss's name when a boss struck.
    static std::string LoseLine(int kind, const std::string& boss);

protected:
    void OnFirstFrame() override;

private:
    void Start();
    void Won();
    void Lost();
    void ShowWin();

    int _gold = 0;
    int _headshots = 0;
    double _startedAt = 0;
    float _wonAfter = -1; // s from the level's start to the boss's fall; -1 while it fights on
};

} // namespace Valdrin::UI
