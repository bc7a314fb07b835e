/*
 * Feeds arbitrary bytes to the save store, either as the raw database file or as rows inserted
 * through SQLite behind the store's back. The store is then opened on the result, read through its
 * typed getters, and finally written to and read back. A single folder, made once per process, is
 * emptied before each non-empty input so that one input's files do not reach the next.
 */
#include "engine/storage/save_store.hpp"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path folder;

// Rows as the input spells them: key length, key, stored type tag, SQLite storage class, value
// length, value. Whatever a damaged or edited save holds in a row must read back as a value of
// its type or as nothing.
void WriteRows(const fs::path& file, std::string_view bytes) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The value column has no declared type, so SQLite converts nothing and keeps the storage
    // class bound below, even when it contradicts the type tag.
    sqlite3_exec(db,
                 "CREATE TABLE save_entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                 "WITHOUT ROWID;"
                 "PRAGMA application_id = 1449225316; PRAGMA user_version = 1;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // A key repeated in the input replaces the earlier row instead of failing on the primary key.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO save_entries VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    // substr clamps n to what is left, and only the clamped size is removed, so a length byte
    // larger than the remaining input yields a short or empty part.
    auto take = [&](size_t n) {
        std::string_view part = bytes.substr(0, n);
        bytes.remove_prefix(part.size());
        return part;
    };
    // Bytes 3, 0, 0, 1, 'a', 'b', 'c', 5 make one row: key "abc", type 0, integer 5. Fewer than
    // four trailing bytes cannot form a header and are ignored.
    while (bytes.size() >= 4) {
        const auto keyLength = static_cast<uint8_t>(bytes[0]) % 8;
        const auto type = static_cast<int8_t>(bytes[1]);
        const auto storage = static_cast<uint8_t>(bytes[2]) % 5;
        const auto valueLength = static_cast<uint8_t>(bytes[3]);
        take(4);
        const std::string_view key = take(keyLength);
        const std::string_view value = take(valueLength);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, type);
        // Up to eight bytes, most significant first: 1, 2 gives 258, and an empty value gives 0.
        int64_t number = 0;
        for (char c : value.substr(0, 8))
            number = number << 8 | static_cast<uint8_t>(c);
        switch (storage) {
        case 0:
            sqlite3_bind_int64(insert, 3, number);
            break;
        case 1:
            sqlite3_bind_double(insert, 3, static_cast<double>(number) / 7.0);
            break;
        case 2:
            sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            break;
        case 3:
            sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(insert, 3);
            break;
        }
        sqlite3_step(insert);
        // A statement must be reset before its parameters can be bound again.
        sqlite3_reset(insert);
    }
    // sqlite3_close refuses to close while a statement is still open.
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

void ReadEverything(Engine::SaveStore& store, const std::string& key) {
    store.GetInt(key);
    store.GetFloat(key);
    store.GetBool(key);
    store.TypeOf(key);
    store.Exists(key);
    if (auto s = store.GetString(key); s && s->size() > 255) std::abort();
    if (auto r = store.GetRecord(key); r && r->size() > 255) std::abort();
}

} // namespace

// The process id keeps parallel workers in separate folders. The exit handler does not run after
// std::abort, so a failing input leaves its folder behind.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path root = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder = root / ("valdrin_fuzz_save_" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::atexit([] { fs::remove_all(folder); });
    return 0;
}

// The first byte picks how the rest is used: as the whole save file (damaged saves must be set
// aside, never crash the open), or as rows of a sound save (every value must decode safely).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove(entry.path());
    const fs::path file = folder / Engine::SaveStore::FILE_NAME;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the store opens it.
        std::ofstream(file, std::ios::binary).write(rest.data(), static_cast<std::streamsize>(rest.size()));
    } else {
        WriteRows(file, rest);
    }
    auto store = Engine::SaveStore::Open(folder);
    if (!store) return 0;
    for (const char* key : {"", "a", "level_key", "gold", "weapon_id"})
        ReadEverything(*store, key);
    for (size_t length = 0; length < 8 && length <= rest.size(); ++length)
        ReadEverything(*store, std::string(rest.substr(0, length)));
    // Whatever the input stored under "gold", a store that opened must replace it with an integer.
    if (!store->SetInt("gold", 7) || store->GetInt("gold") != 7) std::abort();
    return 0;
}
