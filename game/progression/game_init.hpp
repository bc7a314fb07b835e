#pragma once

#include "game/foundation/singleton.hpp"

namespace Valdrin::Data {
struct SerializableSet;
}

namespace Valdrin::Manager {

// The start-up component of the first scene: loads the configuration tables, sets the frame
// rate, turns the engine's logger and multi-touch off and reads the play counter.
class GameInit : public Utilities::PersistentSingleton<GameInit> {
public:
    int frameRate = 60;
    // The data asset holding every table; set by the scene that places this component.
    const Data::SerializableSet* set = nullptr;

    int NumberPlayed() const { return _numberPlayed; }
    void IncreasePlayedTimes();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void LoadTables();
    int _numberPlayed = 0;
};

} // namespace Valdrin::Manager
