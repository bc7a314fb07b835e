#pragma once

#include "engine/core/event.hpp"
#include "game/foundation/singleton.hpp"

#include <string>
#include <vector>

namespace Valdrin::Data {

// How many uses of each power-up the player owns, one stored integer per power-up
// ("powerup_{0}"); a count never stored starts at its row's first-time gift. Every change is
// stored at once and announced; counts never go below 0.
class PowerUpData : public Utilities::PersistentSingleton<PowerUpData> {
public:
    // index, delta
    static inline Engine::Event<int, int> OnPowerUpChange;

    int GetPowerUpAt(int index) const;
    // Refuses a bad index and a value below 1 (a negative add would take uses away unannounced
    // as a use). Returns whether it added.
    bool AddPowerUpAt(int index, int value);
    // Refuses a bad index, a value below 1 and more than owned. Returns whether it took.
    bool MinusPowerUpAt(int index, int value);
    void Save() const;
    int Count() const { return _powerUpCount; }

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnAppPause(bool paused) override;

private:
    bool Valid(int index) const;
    void Store(int index) const;

    std::vector<int> _powerUpListValue;
    std::vector<std::string> _powerUpListKey;
    int _powerUpCount = 0;
};

} // namespace Valdrin::Data
