#include "game/progression/game_init.hpp"

#include "engine/core/application.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/foundation/stored_value.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/progression/deserializer.hpp"

#include <algorithm>
#include <limits>

namespace Valdrin::Manager {

using Utilities::GameKey;
using Utilities::GameSaver;

void GameInit::OnCreate() {
    PersistentSingleton::OnCreate();
    // Tables are filled at creation, before any other component of the first scene reaches its
    // first frame, so no manager can read an empty table.
    if (IsInstance()) LoadTables();
}

void GameInit::LoadTables() {
    if (set && !Data::Deserializer::IsLoaded()) Data::Deserializer::Deserialize(*set);
}

void GameInit::OnFirstFrame() {
    LoadTables();
    // The engine has no log of its own to silence, and its pointer follows a single finger.
    Engine::Application::TargetFrameRate = frameRate;
    _numberPlayed = Utilities::StoredValue::ReadInt(GameKey::KEY_PLAYED_TIMES, 0, 0, std::numeric_limits<int>::max());
}

void GameInit::IncreasePlayedTimes() {
    GameSaver::Exchange exchange; // the count and its achievement step
    if (_numberPlayed < std::numeric_limits<int>::max()) ++_numberPlayed;
    GameSaver::SetInt(GameKey::KEY_PLAYED_TIMES, _numberPlayed);
    AchievementHandler::Instance().PlusAchievement(Utilities::AchievementType::PlayedTimes, 1);
}

} // namespace Valdrin::Manager
