#pragma once

#include "engine/storage/save_store.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Valdrin::Utilities {

// Typed get and set by string key over the save store the app opened. Every call goes straight to
// the store: there is no cache here, so a set is on disk when it returns.
class GameSaver {
public:
    // Whatever the player gives and gets in one act (gold for an upgrade, a claim and its reward)
    // is one exchange: hold one of these over the act, and every set under it is committed in one
    // transaction as it goes out of scope, so a kill or a full disk leaves the act whole or undone.
    // Exchanges may nest; the outermost commits.
    class Exchange {
    public:
        Exchange();
        ~Exchange();
        Exchange(const Exchange&) = delete;
        Exchange& operator=(const Exchange&) = delete;

    private:
        Engine::SaveStore& _store;
    };

    // Binds the store the app opened; null unbinds it.
    static void Use(Engine::SaveStore* store);
    // The bound store, or a private in-memory one when none is bound, so tools and tests that never
    // opened a save still run.
    static Engine::SaveStore& Store();

    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);

    // A missing or unreadable record reads as a default-constructed T; callers test IsExist first.
    // A number beyond a double in it reads as null (see ParseRecord), so T's reader can keep the
    // rest of the record.
    template <class T> static T GetObject(std::string_view key) {
        auto text = Store().GetRecord(key);
        if (!text) return T{};
        auto json = ParseRecord(key, *text);
        if (json.is_discarded()) return T{};
        try {
            return json.get<T>();
        } catch (const nlohmann::json::exception&) {
            return T{};
        }
    }

    template <class T> static void SetObject(std::string_view key, const T& value) {
        nlohmann::json json = value;
        // Replace rather than throw on a string that is not UTF-8: a record must always be storable.
        Store().SetRecord(key, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    static nlohmann::json ParseRecord(std::string_view key, const std::string& text);

    // At a quiet moment (level end, pause, quit): retries refused writes and checkpoints the save.
    static void Flush();

    static bool IsExist(std::string_view key);
    static void ClearKey(std::string_view key);
    static void ClearAll();
};

} // namespace Valdrin::Utilities
