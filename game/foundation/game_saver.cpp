/*
 * Forwards typed reads and writes to one current store, chosen anew on each call: the bound store,
 * or else an in-memory one made on first need. An Exchange brackets the writes made during its
 * lifetime with a begin and a commit on that store.
 */
#include "game/foundation/game_saver.hpp"

#include "game/foundation/stored_value.hpp"

#include <memory>

namespace Valdrin::Utilities {

namespace {
Engine::SaveStore* bound = nullptr;
std::unique_ptr<Engine::SaveStore> fallback;
} // namespace

void GameSaver::Use(Engine::SaveStore* store) {
    // Only the pointer is kept, so the caller keeps ownership and must unbind before the store is
    // gone. Values already set in the fallback are not carried over.
    bound = store;
}

Engine::SaveStore& GameSaver::Store() {
    if (bound) return *bound;
    if (!fallback) fallback = Engine::SaveStore::OpenInMemory();
    return *fallback;
}

// The reference is taken once, so the commit reaches the store that began the exchange even if Use
// rebinds in between; that store must outlive the exchange.
GameSaver::Exchange::Exchange() : _store(Store()) { _store.BeginExchange(); }

GameSaver::Exchange::~Exchange() { _store.CommitExchange(); }

int GameSaver::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key).value_or(defaultValue);
}

void GameSaver::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}

float GameSaver::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key).value_or(defaultValue);
}

void GameSaver::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

std::string GameSaver::GetString(std::string_view key, std::string_view defaultValue) {
    auto value = Store().GetString(key);
    return value ? std::move(*value) : std::string(defaultValue);
}

void GameSaver::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

bool GameSaver::GetBool(std::string_view key, bool defaultValue) {
    return Store().GetBool(key).value_or(defaultValue);
}

void GameSaver::SetBool(std::string_view key, bool value) {
    Store().SetBool(key, value);
}

nlohmann::json GameSaver::ParseRecord(std::string_view key, const std::string& text) {
    return StoredValue::ParseRecord(key, text);
}

void GameSaver::Flush() {
    Store().Flush();
}

bool GameSaver::IsExist(std::string_view key) {
    return Store().Exists(key);
}

void GameSaver::ClearKey(std::string_view key) {
    Store().Delete(key);
}

void GameSaver::ClearAll() {
    Store().Clear();
}

} // namespace Valdrin::Utilities
