/*
 * Checks that the save store gives back values bit for bit, reports its writes, sets damaged files
 * aside and keeps acknowledged writes through a kill. Tables of values and of damage feed shared
 * helpers, while raw SQLite connections and plain file reads judge the result independently of the
 * store. Since an open store locks its save, a test closes one before it opens the next on the
 * same folder. In the crash test forked writers send each committed counter through a pipe, and
 * the parent compares the reopened save with a model it keeps per key.
 */
#include "engine/storage/save_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// The process id separates parallel test programs and the counter separates calls within one.
// Whatever an earlier process with the same id left under that name is cleared first.
fs::path MakeTempDir(const fs::path& root = fs::temp_directory_path()) {
    static int counter = 0;
    fs::path dir = root / ("valdrin_save_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Removed however the test ends, a failed assertion included.
struct TempDir {
    fs::path Path;
    explicit TempDir(const fs::path& root = fs::temp_directory_path()) : Path(MakeTempDir(root)) {}
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other is still using
    // it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

// Binary mode, as contents are compared byte for byte. A file that cannot be opened reads as an
// empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The generator's sequence is laid down by the standard, so a seed gives the same bytes on every
// run and a failing damage case can be repeated.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng() & 0xFF);
    return bytes;
}

// Runs SQL behind the store's back. A failed assertion in here returns from this helper only; the
// calling test goes on, marked as failed.
void ExecRaw(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied because the message belongs to SQLite and is freed next. The assertion on the result
    // comes last, so that a failure still closes the connection.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// What an independent connection makes of the file.
std::string IntegrityOf(const fs::path& file) {
    // Opened without the create flag, so a missing file is reported as such and does not pass as a
    // sound empty database. The verdict is set before each step and therefore names the one that
    // failed.
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        verdict = "cannot prepare";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
            int rc = sqlite3_step(statement);
            // A sound database answers with the single row "ok", so the first row is enough. Its
            // text is copied here because the pointer dies with the statement.
            verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                                       : "error " + std::to_string(rc);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

// The prefix also matches companions such as a log moved along with the save. Sorting is needed
// because a directory is listed in no particular order.
std::vector<fs::path> BrokenFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("save.db.broken-")) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

class SaveStoreFile : public ::testing::Test {
protected:
    void SetUp() override { _dir = MakeTempDir(); }
    void TearDown() override { fs::remove_all(_dir); }
    fs::path File() const { return _dir / SaveStore::FILE_NAME; }
    // The expectation records a failure but still returns null, so a test that goes on using the
    // store has to assert on it as well.
    std::unique_ptr<SaveStore> Open() {
        auto store = SaveStore::Open(_dir);
        EXPECT_NE(store, nullptr);
        return store;
    }

    fs::path _dir;
};

// A type of its own, so that the variant can tell a record's JSON from a plain string.
struct RecordText {
    std::string Json;
};
using Value = std::variant<int32_t, float, std::string, bool, RecordText>;

struct Case {
    std::string Key;
    Value Stored;
};

// Builds NaNs with a chosen payload or sign, and subnormals, which have no literal of their own.
float FloatBits(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

std::vector<Case> ValueCases() {
    // The 128 bytes from 0x80 to 0xFF begin with a continuation byte, so they are not valid UTF-8
    // and must come back untouched.
    std::string invalidUtf8;
    for (int b = 0x80; b <= 0xFF; ++b)
        invalidUtf8 += static_cast<char>(b);
    // Each group holds the ends of its type's range and the values a conversion would lose: a
    // NaN's payload, the sign of zero, a NUL inside a string. The s suffix matters there, because
    // a plain literal would be cut at the NUL. The empty key is an ordinary key too and holds 42.
    return {
        {"int_zero", int32_t{0}},
        {"int_min", int32_t{INT_MIN}},
        {"int_max", int32_t{INT_MAX}},
        {"int_minus_one", int32_t{-1}},
        {"float_zero", 0.0f},
        {"float_negative_zero", -0.0f},
        {"float_inf", std::numeric_limits<float>::infinity()},
        {"float_minus_inf", -std::numeric_limits<float>::infinity()},
        {"float_nan", std::numeric_limits<float>::quiet_NaN()},
        {"float_nan_payload", FloatBits(0x7FC12345u)},
        {"float_negative_nan", FloatBits(0xFFC00000u)},
        {"float_smallest_subnormal", std::numeric_limits<float>::denorm_min()},
        {"float_largest_subnormal", FloatBits(0x007FFFFFu)},
        {"float_min_normal", std::numeric_limits<float>::min()},
        {"float_max", std::numeric_limits<float>::max()},
        {"float_lowest", std::numeric_limits<float>::lowest()},
        {"float_tenth", 0.1f},
        {"string_empty", ""s},
        {"string_nul_inside", "a\0b"s},
        {"string_only_nul", "\0"s},
        {"string_unicode", "Ünïcødé ✓ 日本語 🗡"s},
        {"string_not_utf8", invalidUtf8},
        {"string_long", std::string(200000, 'x') + "end"},
        {"bool_true", true},
        {"bool_false", false},
        {"record_empty", RecordText{"{}"}},
        {"record_nested", RecordText{R"({"id":3,"levels":[0,1,5],"name":"Gäa","unlocked":true})"}},
        {"", int32_t{42}},
        {"clé unicode ✓", "value under a unicode key"s},
        {"key with spaces", int32_t{7}},
    };
}

// Every getter of the store applied to the key; exactly the stored type must answer.
void ExpectReadsBack(const SaveStore& store, const Case& c) {
    SCOPED_TRACE("key '" + c.Key + "'");
    const Value& v = c.Stored;
    EXPECT_TRUE(store.Exists(c.Key));
    // These five lines compare presence with the stored type, so a getter that converts fails: for
    // a stored true GetInt has to be empty, not 1.
    EXPECT_EQ(store.GetInt(c.Key).has_value(), std::holds_alternative<int32_t>(v));
    EXPECT_EQ(store.GetFloat(c.Key).has_value(), std::holds_alternative<float>(v));
    EXPECT_EQ(store.GetString(c.Key).has_value(), std::holds_alternative<std::string>(v));
    EXPECT_EQ(store.GetBool(c.Key).has_value(), std::holds_alternative<bool>(v));
    EXPECT_EQ(store.GetRecord(c.Key).has_value(), std::holds_alternative<RecordText>(v));
    if (auto* i = std::get_if<int32_t>(&v)) {
        EXPECT_EQ(store.GetInt(c.Key), *i);
    } else if (auto* f = std::get_if<float>(&v)) {
        auto read = store.GetFloat(c.Key);
        ASSERT_TRUE(read.has_value());
        // Compared as bits, since a NaN is unequal even to itself, while 0.0 and -0.0 compare
        // equal and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(*read), std::bit_cast<uint32_t>(*f));
    } else if (auto* s = std::get_if<std::string>(&v)) {
        EXPECT_EQ(store.GetString(c.Key), *s);
    } else if (auto* b = std::get_if<bool>(&v)) {
        EXPECT_EQ(store.GetBool(c.Key), *b);
    } else if (auto* r = std::get_if<RecordText>(&v)) {
        EXPECT_EQ(store.GetRecord(c.Key), r->Json);
    }
}

// Picks the setter from the type the variant holds and passes on its verdict. The branches are if
// constexpr because value.Json compiles for RecordText alone.
bool Store(SaveStore& store, const Case& c) {
    return std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int32_t>)
                return store.SetInt(c.Key, value);
            else if constexpr (std::is_same_v<T, float>)
                return store.SetFloat(c.Key, value);
            else if constexpr (std::is_same_v<T, std::string>)
                return store.SetString(c.Key, value);
            else if constexpr (std::is_same_v<T, bool>)
                return store.SetBool(c.Key, value);
            else
                return store.SetRecord(c.Key, value.Json);
        },
        c.Stored);
}

} // namespace

TEST_F(SaveStoreFile, EveryTypeReadsBackExactlyAfterReopening) {
    const auto cases = ValueCases();
    {
        auto store = Open();
        ASSERT_TRUE(store);
        for (const auto& c : cases)
            ASSERT_TRUE(Store(*store, c)) << c.Key;
        // Read once from the store that wrote the values and, after the scope has closed it, again
        // from a new one, so a value right in memory but wrong on disk is caught.
        for (const auto& c : cases)
            ExpectReadsBack(*store, c);
    }
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->RecoveryNotice().empty());
    for (const auto& c : cases)
        ExpectReadsBack(*store, c);
    EXPECT_EQ(IntegrityOf(File()), "ok");
}

TEST(SaveStoreMemory, AbsentKeysAndReplacedTypes) {
    auto store = SaveStore::OpenInMemory();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->Exists("gold"));
    EXPECT_FALSE(store->GetInt("gold"));
    EXPECT_FALSE(store->GetString("gold"));
    EXPECT_FALSE(store->TypeOf("gold"));

    // The last set decides the type as well as the value.
    ASSERT_TRUE(store->SetInt("gold", 5));
    // The same key changes from int to string, and the old type must stop answering.
    ASSERT_TRUE(store->SetString("gold", "five"));
    EXPECT_FALSE(store->GetInt("gold"));
    EXPECT_EQ(store->GetString("gold"), "five");
    EXPECT_EQ(store->TypeOf("gold"), SaveStore::ValueType::String);

    // Keys are compared as whole byte strings, not as prefixes.
    ASSERT_TRUE(store->SetInt("weapon_1", 1));
    ASSERT_TRUE(store->SetInt("weapon_10", 10));
    EXPECT_EQ(store->GetInt("weapon_1"), 1);
    EXPECT_EQ(store->GetInt("weapon_10"), 10);
    EXPECT_FALSE(store->Exists("weapon_"));
    // gold is listed once although it was set twice, so a change of type replaces the entry
    // instead of adding another.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"gold", "weapon_1", "weapon_10"}));
}

TEST_F(SaveStoreFile, DeleteAndClearAreCommittedAndReported) {
    std::vector<std::string> heard;
    {
        auto store = Open();
        ASSERT_TRUE(store);
        // The listener calls back into the store while the write that triggered it is still
        // returning, so the store must allow reads at that point.
        store->SetWriteListener([&](const std::string& key) {
            // The change is committed and visible by the time the listener runs.
            heard.push_back(key + (store->Exists(key) ? "+" : "-"));
        });
        ASSERT_TRUE(store->SetInt("a", 1));
        ASSERT_TRUE(store->SetBool("b", true));
        ASSERT_TRUE(store->SetFloat("c", 2.5f));
        EXPECT_TRUE(store->Delete("a"));
        // Deleting an absent key counts as success but changes nothing, so the listener stays
        // silent about it.
        EXPECT_TRUE(store->Delete("never_there"));
        EXPECT_FALSE(store->Exists("a"));
        EXPECT_TRUE(store->Exists("b"));
    }
    // Five successful calls give four reports; "a-" shows that the key was already gone when its
    // delete was reported.
    EXPECT_EQ(heard, (std::vector<std::string>{"a+", "b+", "c+", "a-"}));
    {
        auto store = Open();
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->Exists("a"));
        EXPECT_EQ(store->GetBool("b"), true);
        heard.clear();
        store->SetWriteListener([&](const std::string& key) { heard.push_back(key); });
        EXPECT_TRUE(store->Clear());
        // Clearing is reported once with an empty key, not once for each entry it removed.
        EXPECT_EQ(heard, std::vector<std::string>{""});
        EXPECT_TRUE(store->SetInt("after_clear", 3));
    }
    // A third store shows that the clear reached the file, and that the write after it was not
    // swept away.
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->Exists("b"));
    EXPECT_FALSE(store->Exists("c"));
    EXPECT_EQ(store->GetInt("after_clear"), 3);
}

TEST_F(SaveStoreFile, EmptyFileIsANewStoreNotADamagedOne) {
    // SQLite takes a file of zero length for an empty database, so this must not count as damage.
    WriteFile(File(), "");
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->RecoveryNotice().empty());
    EXPECT_TRUE(store->MovedAsidePath().empty());
    EXPECT_TRUE(BrokenFiles(_dir).empty());
    EXPECT_TRUE(store->SetInt("gold", 9));
    // Closes the save first; while this store lives, its lock would refuse the next open.
    store.reset();
    EXPECT_EQ(Open()->GetInt("gold"), 9);
}

TEST(SaveStorePaths, OpenCreatesNestedFoldersAndEnvironmentPicksTheDefault) {
    TempDir root;
    // Neither a nor b exists yet, so the open has to create both levels.
    fs::path nested = root.Path / "a" / "b";
    {
        auto store = SaveStore::Open(nested);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->FilePath(), nested / "save.db");
        EXPECT_TRUE(store->SetInt("x", 1));
    }
    EXPECT_TRUE(fs::exists(nested / "save.db"));

    const char* previous = std::getenv("VALDRIN_SAVE_DIR");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards previous serves
    // only to tell whether the variable was set.
    std::string saved = previous ? previous : "";
    setenv("VALDRIN_SAVE_DIR", nested.c_str(), 1);
    EXPECT_EQ(SaveStore::DefaultDir(), nested);
    if (previous)
        setenv("VALDRIN_SAVE_DIR", saved.c_str(), 1);
    else
        unsetenv("VALDRIN_SAVE_DIR");
}

namespace {

// Make receives the path of the save file itself, not its folder, and has to leave the damaged
// file there.
struct Damage {
    const char* Name;
    std::function<void(const fs::path& file)> Make;
};

// A perfectly sound SQLite file that merely belongs to another program, so an integrity check
// alone would accept it.
void MakeOtherProgramsDatabase(const fs::path& file) {
    ExecRaw(file, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 12);");
}

// 300 entries of 200 bytes come to 60,000 bytes of values, enough to spread over many pages. The
// store closes on return, so callers can alter the file directly.
void MakeSaveWithEntries(const fs::path& dir, int entries) {
    auto store = SaveStore::Open(dir);
    ASSERT_TRUE(store);
    for (int i = 0; i < entries; ++i)
        ASSERT_TRUE(store->SetString("entry_" + std::to_string(i),
                                     std::string(200, static_cast<char>('a' + i % 26))));
}

// The cases run from bytes that are no database at all to sound databases with one detail wrong,
// so that each check the store makes at opening is needed by some case.
std::vector<Damage> DamageCases() {
    return {
        {"garbage", [](const fs::path& f) { WriteFile(f, RandomBytes(8192, 1)); }},
        {"few_garbage_bytes", [](const fs::path& f) { WriteFile(f, "not a save"); }},
        {"zeroed_pages", [](const fs::path& f) { WriteFile(f, std::string(4096, '\0')); }},
        {"other_programs_database", MakeOtherProgramsDatabase},
        {"other_application_id",
         [](const fs::path& f) {
             // The table has the key, type and value columns, but the application id differs from
             // that in the next two cases.
             ExecRaw(f,
                     "CREATE TABLE save_entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                     "WITHOUT ROWID; PRAGMA application_id = 1234; PRAGMA user_version = 1;");
         }},
        {"our_id_without_our_table",
         [](const fs::path& f) {
             ExecRaw(f,
                     "CREATE TABLE other(x); PRAGMA application_id = 1449225316; PRAGMA user_version = 1;");
         }},
        {"our_table_of_another_shape",
         [](const fs::path& f) {
             // Id and version match the case above and the table name is right; the columns alone
             // are different.
             ExecRaw(f, "CREATE TABLE save_entries(k TEXT PRIMARY KEY, v BLOB); "
                        "PRAGMA application_id = 1449225316; PRAGMA user_version = 1;");
         }},
        {"truncated",
         [](const fs::path& f) {
             // The store adds the file name itself, so it is given the folder.
             MakeSaveWithEntries(f.parent_path(), 300);
             // Leaves 12,288 bytes of a save with 60,000 bytes of values: the start is intact, but
             // most of the pages it refers to are gone.
             fs::resize_file(f, 3 * 4096);
         }},
    };
}

} // namespace

TEST(SaveStoreDamage, UnsoundFilesAreSetAsideAndAFreshStoreWorks) {
    for (const auto& damage : DamageCases()) {
        SCOPED_TRACE(damage.Name);
        TempDir temp;
        const fs::path& dir = temp.Path;
        const fs::path file = dir / SaveStore::FILE_NAME;
        damage.Make(file);
        // A stale log beside the damaged file must go with it, or it would be replayed into the new one.
        WriteFile(dir / "save.db-wal", RandomBytes(1000, 2));
        // Read after the damage is done, as the file set aside must match the damaged bytes and
        // not some earlier state.
        const std::string original = ReadFile(file);
        fs::path moved;
        {
            auto store = SaveStore::Open(dir);
            ASSERT_TRUE(store);
            EXPECT_EQ(store->RecoveryNotice(), SaveStore::RECOVERY_NOTICE);
            moved = store->MovedAsidePath();
            ASSERT_FALSE(moved.empty());
            EXPECT_TRUE(moved.filename().string().starts_with("save.db.broken-"));
            EXPECT_EQ(ReadFile(moved), original);
            // The log keeps its suffix behind the new name, so the moved pair still belongs
            // together.
            EXPECT_TRUE(fs::exists(moved.string() + "-wal"));
            // The truncated case did hold entry_0 once; nothing of it may show up in the fresh
            // store.
            EXPECT_FALSE(store->Exists("entry_0"));
            EXPECT_TRUE(store->SetInt("gold", 77));
        }
        // A second open shows that the replacement is a sound save in its own right: no notice,
        // and gold is still there.
        auto again = SaveStore::Open(dir);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->RecoveryNotice().empty());
        EXPECT_EQ(again->GetInt("gold"), 77);
        // Only the one set aside: the fresh store was not mistaken for damaged in turn.
        for (const auto& broken : BrokenFiles(dir))
            EXPECT_TRUE(broken.string().starts_with(moved.string()));
        again.reset();
        EXPECT_EQ(IntegrityOf(file), "ok");
    }
}

TEST(SaveStoreDamage, AFolderWhereTheSaveBelongsIsSetAsideWithWhatItHolds) {
    TempDir temp;
    const fs::path folder = temp.Path / SaveStore::FILE_NAME;
    fs::create_directories(folder);
    // A file inside the folder shows whether it was moved whole or emptied on the way.
    WriteFile(folder / "kept.txt", "something of the player's");
    fs::path moved;
    {
        auto store = SaveStore::Open(temp.Path);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->RecoveryNotice(), SaveStore::RECOVERY_NOTICE);
        moved = store->MovedAsidePath();
        ASSERT_FALSE(moved.empty());
        EXPECT_EQ(ReadFile(moved / "kept.txt"), "something of the player's");
        EXPECT_TRUE(store->SetInt("gold", 5));
    }
    auto again = SaveStore::Open(temp.Path);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->RecoveryNotice().empty());
    EXPECT_EQ(again->GetInt("gold"), 5);
}

// Set aside whole, but first every entry that still reads is copied into the new save.
TEST_F(SaveStoreFile, CorruptedPageFailsTheIntegrityCheckAndWhatStillReadsIsKept) {
    MakeSaveWithEntries(_dir, 300);
    std::string bytes = ReadFile(File());
    // The SQLite header stores the page size in bytes 16 and 17, high byte first: 0x10 and 0x00
    // give 16 * 256 = 4096. Without the unsigned casts a byte from 0x80 up would turn negative and
    // spoil the result.
    const size_t pageSize =
        (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    const size_t pages = bytes.size() / pageSize;
    ASSERT_GT(pages, 6u);
    // A page from the middle leaves the first one, with the header and the table definition,
    // intact, so the file still opens and the damage lies among the entries. With 20 pages this is
    // index 10, at offset 40,960.
    const size_t victim = pages / 2;
    std::string noise = RandomBytes(pageSize, 3);
    bytes.replace(victim * pageSize, pageSize, noise);
    WriteFile(File(), bytes);
    ASSERT_NE(IntegrityOf(File()), "ok") << "the damage was not noticed; pick another page";

    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->RecoveryNotice(), SaveStore::SALVAGE_NOTICE);
    // Salvaging may only read the damaged file; the one set aside must still equal the bytes
    // written above.
    EXPECT_EQ(ReadFile(store->MovedAsidePath()), bytes);
    int kept = 0;
    for (int i = 0; i < 300; ++i) {
        const auto value = store->GetString("entry_" + std::to_string(i));
        if (!value) continue;
        ++kept;
        // An entry may be missing, but one that is there must be right; noise passed off as a
        // value fails here.
        EXPECT_EQ(*value, std::string(200, static_cast<char>('a' + i % 26))) << i;
    }
    // At most 20 values of 200 bytes fit in a page of 4096, so one lost page should leave about
    // 280 of the 300. The upper bound shows that the damage really cost something.
    EXPECT_GT(kept, 250) << "one page holds a few entries";
    EXPECT_LT(kept, 300);
    EXPECT_TRUE(store->SetString("entry_0", "fresh"));
    EXPECT_EQ(store->GetString("entry_0"), "fresh");
    EXPECT_EQ(IntegrityOf(File()), "ok");
}

TEST_F(SaveStoreFile, ATakenNameGetsACounter) {
    // Damage twice within the same second: the second must not overwrite the first.
    std::set<fs::path> taken;
    // The store takes the time when it opens, which may already be a second or two after this
    // line, so the names of three seconds are taken in advance.
    const std::time_t now = std::time(nullptr);
    for (std::time_t t : {now, now + 1, now + 2}) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        fs::path name = _dir / ("save.db.broken-"s + stamp);
        WriteFile(name, "earlier");
        taken.insert(name);
    }
    WriteFile(File(), RandomBytes(5000, 4));
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_FALSE(taken.contains(store->MovedAsidePath()));
    // A plain name ends in a dash and six digits, so an ending of "-2" can only come from the
    // counter, which starts at 2.
    EXPECT_TRUE(store->MovedAsidePath().string().ends_with("-2"));
    for (const auto& name : taken)
        EXPECT_EQ(ReadFile(name), "earlier");
}

TEST_F(SaveStoreFile, ASaveHeldByAnotherProcessIsNotSetAside) {
    {
        auto store = Open();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("gold", 5));
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &holder), SQLITE_OK);
    // The holder keeps its transaction open with a row not yet committed, so the save is sound but
    // cannot be used just now.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "INSERT OR REPLACE INTO save_entries VALUES('held', 1, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Being locked out must end in a refusal; taking it for damage would move the file away under
    // the other process.
    EXPECT_EQ(SaveStore::Open(_dir), nullptr);
    EXPECT_TRUE(BrokenFiles(_dir).empty());
    // The commit has to come before the close, which would otherwise roll the row back.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->RecoveryNotice().empty());
    EXPECT_EQ(store->GetInt("gold"), 5);
    // The other process's row survived, so the refused open did not touch the file.
    EXPECT_EQ(store->GetInt("held"), 1);
}

TEST_F(SaveStoreFile, AFailedWriteIsReportedKeptInMemoryAndRetried) {
    // The file-size limit plays the part of a full disk; it is set in a child so nothing else in
    // the test binary can run into it.
    const std::string big(4 << 20, 'z');
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SaveStore::Open(_dir);
        // Stored while there is still room, so the later refusal has an older value on disk to
        // compete with.
        if (!store || !store->SetString("name", "small")) _exit(10);
        int heard = 0, told = 0;
        store->SetWriteListener([&](const std::string&) { ++heard; });
        // Counts only calls that carry a reason, so a call with an empty one would not spoil the
        // check for being told once.
        store->SetFailureListener([&](const std::string& why) { told += !why.empty(); });
        // Without this the first write past the limit would kill the child instead of returning an
        // error.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        if (getrlimit(RLIMIT_FSIZE, &old) != 0) _exit(11);
        rlimit limit = old;
        // 64 KiB above the present size leaves room for small writes but not for the 4 MiB value.
        // Only the soft limit is lowered, so it can be raised again later.
        limit.rlim_cur = static_cast<rlim_t>(fs::file_size(File()) + 64 * 1024);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(11);
        if (store->SetString("name", big)) _exit(12);
        // Refused, told, and kept: the game reads back what it wrote.
        if (store->GetString("name") != big || !store->HasUnsaved() || store->SaveProblem().empty())
            _exit(13);
        if (heard != 0 || told != 1) _exit(14);
        // The store stays usable after the failure, and the refusal is told once; what is written
        // meanwhile waits with the refused write, so they land together.
        if (store->SetInt("gold", 3) || store->GetInt("gold") != 3 || heard != 0 || told != 1) _exit(15);
        if (store->Flush() || !store->HasUnsaved()) _exit(16);
        // Room again: the waiting write goes in at the next quiet moment.
        if (setrlimit(RLIMIT_FSIZE, &old) != 0) _exit(17);
        // Both writes are reported now that they are stored, one for name and one for gold, so
        // heard goes from 0 to 2.
        if (!store->Flush() || store->HasUnsaved() || heard != 2 || !store->SaveProblem().empty()) _exit(18);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The child left through _exit without closing its store, so this open also has to cope with
    // that.
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->RecoveryNotice().empty());
    EXPECT_EQ(store->GetString("name"), big);
    EXPECT_EQ(store->GetInt("gold"), 3);
    EXPECT_EQ(IntegrityOf(File()), "ok");
}

namespace {

// The crash test writes counters: counter c goes to key c % KEYS, as a value made from c, so the
// value found after a kill tells which write it came from.
const int CRASH_KEYS = 24;

// Counters wrap around the keys: 1, 25 and 49 all go to key_1, the latest replacing the earlier.
std::string CrashKey(int64_t c) {
    return "key_" + std::to_string(c % CRASH_KEYS);
}

std::string CrashText(int64_t c) {
    // Some keys take values spanning many pages, so that kills land inside one commit's writes.
    const int64_t k = c % CRASH_KEYS;
    // Keys 1, 7, 13 and 19 get 2000 pieces of 8 bytes, about 16,000 bytes; key 16 gets 2,400, and
    // the others 8 to 32.
    int repeat = k % 6 == 1 ? 2000 : k == 16 ? 300 : 1 + static_cast<int>(c % 4);
    // The counter leads the text so that CrashRead can parse it back and rebuild the whole string
    // for comparison.
    std::string text = std::to_string(c) + ":";
    for (int i = 0; i < repeat; ++i)
        text += "payload-";
    return text;
}

// The quarter marks a value as made here, and rounding down gives the counter back. A float holds
// the sum exactly while c is below 4,194,304.
float CrashFloat(int64_t c) {
    return static_cast<float>(c) + 0.25f;
}

bool CrashWrite(SaveStore& store, int64_t c) {
    // The type follows from the key and not from the counter alone, so a key never changes type
    // and CrashRead can choose the getter by k % 3. Counter 25 goes to key 1 and is a string.
    switch (c % CRASH_KEYS % 3) {
    case 0:
        return store.SetInt(CrashKey(c), static_cast<int32_t>(c));
    case 1:
        return store.SetString(CrashKey(c), CrashText(c));
    default:
        return store.SetFloat(CrashKey(c), CrashFloat(c));
    }
}

// Counters start at 0, so a negative number cannot be mistaken for one. It is also what the model
// holds for a key not yet written.
const int64_t ABSENT = -1;
// Differs from ABSENT too, so a damaged value matches no expectation, not even that of an
// unwritten key.
const int64_t GARBLED = -2;

// The counter of the write whose value key k holds.
int64_t CrashRead(const SaveStore& store, int k) {
    const std::string key = "key_" + std::to_string(k);
    if (!store.Exists(key)) return ABSENT;
    switch (k % 3) {
    case 0: {
        auto v = store.GetInt(key);
        // An int is the counter itself and carries nothing to check it by; a wrong one shows when
        // the caller compares it with the model.
        return v ? *v : GARBLED;
    }
    case 1: {
        auto v = store.GetString(key);
        if (!v) return GARBLED;
        int64_t c = std::atoll(v->c_str());
        // The number must belong to this key and the whole text must match what it produces, so a
        // value put together from two writes counts as garbled.
        return c % CRASH_KEYS == k && *v == CrashText(c) ? c : GARBLED;
    }
    default: {
        auto v = store.GetFloat(key);
        if (!v) return GARBLED;
        int64_t c = static_cast<int64_t>(std::floor(*v));
        return CrashFloat(c) == *v ? c : GARBLED;
    }
    }
}

// One writer's folder, its process and pipe, and what the parent knows of its save from round to
// round. The destructor body runs before the members go, so the writer is dead before its folder
// is removed.
struct CrashSlot {
    explicit CrashSlot(const fs::path& root) : Dir(root) {}
    // A failed assertion must not leave a writer running.
    ~CrashSlot() {
        // The check for a positive id is vital: kill with -1 would signal every process this user
        // may signal. Waiting afterwards makes sure the writer has ended.
        if (Child > 0) {
            kill(Child, SIGKILL);
            waitpid(Child, nullptr, 0);
        }
        if (ReadEnd >= 0) close(ReadEnd);
    }

    TempDir Dir;
    // The first counter of the coming round; the parent and the newly forked child both count from
    // it.
    int64_t NextCounter = 0;
    // For each key the counter found at the last check, which is what a round must leave in place
    // unless it writes that key.
    std::vector<int64_t> Model = std::vector<int64_t>(CRASH_KEYS, ABSENT);
    pid_t Child = -1;
    int ReadEnd = -1;
};

} // namespace

TEST(SaveStoreCrash, EveryAcknowledgedWriteSurvivesAKill) {
    const int SLOTS = 8;
    const int ROUNDS = 240;
    // A fixed seed repeats the same delays in each run, though how far a writer gets by then still
    // depends on the machine.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> killDelayUs(0, 30000);
    // A killed process leaves its writes in the page cache, so a disk adds nothing to what is
    // tested here, only time: each checkpoint at close flushes megabytes of log.
    std::error_code ec;
    const fs::path root = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    std::vector<std::unique_ptr<CrashSlot>> slots;
    for (int i = 0; i < SLOTS; ++i)
        slots.push_back(std::make_unique<CrashSlot>(root));
    int64_t acknowledged = 0;

    // 240 rounds over 8 folders make 30 batches, with the 8 writers of a batch running side by
    // side.
    for (int batch = 0; batch < ROUNDS / SLOTS; ++batch) {
        for (auto& slot : slots) {
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            const int64_t base = slot->NextCounter;
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(fds[0]);
                auto store = SaveStore::Open(slot->Dir.Path);
                if (!store) _exit(20);
                // From the second batch on, the save was last written by a killed process, and
                // that must not pass for damage.
                if (!store->RecoveryNotice().empty()) _exit(21);
                for (int64_t c = base;; ++c) {
                    // The order carries the whole test: a counter is sent only after its write was
                    // reported as stored, so the parent may insist on every counter it receives.
                    if (!CrashWrite(*store, c)) _exit(22);
                    // Writes this small to a pipe are never split, so a kill leaves whole counters
                    // in it. The pipe outlives the writer and is read after its death.
                    if (write(fds[1], &c, sizeof c) != static_cast<ssize_t>(sizeof c)) _exit(23);
                }
            }
            // The parent must give up its write end before the next fork; if it or a later child
            // kept one, the read loop below would never see the end of the pipe.
            close(fds[1]);
            slot->Child = child;
            slot->ReadEnd = fds[0];
        }
        // Kill each child at its own moment, from just after fork() to well into its writes.
        const auto start = std::chrono::steady_clock::now();
        // Pairs of delay and slot number; sorted by delay, they let a single thread deliver the
        // kills in order.
        std::vector<std::pair<int, int>> kills;
        for (int i = 0; i < SLOTS; ++i)
            kills.push_back({killDelayUs(rng), i});
        std::sort(kills.begin(), kills.end());
        for (auto [delay, i] : kills) {
            // Waits for a point counted from the common start, so a late wake-up does not push
            // back the kills that follow.
            std::this_thread::sleep_until(start + std::chrono::microseconds(delay));
            kill(slots[i]->Child, SIGKILL);
        }
        for (auto& slot : slots) {
            int status = 0;
            ASSERT_EQ(waitpid(slot->Child, &status, 0), slot->Child);
            // The id is free for reuse once it has been waited for, so it is cleared before an
            // assertion can return and run the slot's destructor.
            slot->Child = -1;
            // A writer that gives up exits by itself: 20 no store, 21 a recovery notice, 22 a
            // refused write, 23 a failed pipe.
            ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

            std::vector<int64_t> acked;
            int64_t c;
            while (read(slot->ReadEnd, &c, sizeof c) == static_cast<ssize_t>(sizeof c))
                acked.push_back(c);
            close(slot->ReadEnd);
            slot->ReadEnd = -1;
            for (size_t i = 0; i < acked.size(); ++i)
                ASSERT_EQ(acked[i], slot->NextCounter + int64_t(i));
            acknowledged += int64_t(acked.size());

            // Per key: the last acknowledged write, or what it held before this round; the one
            // write after the last acknowledgement may have committed too.
            std::vector<int64_t> expected = slot->Model;
            for (int64_t a : acked)
                expected[a % CRASH_KEYS] = a;
            // With a base of 100 and three acknowledgements, 100 to 102 are certain and 103 is
            // open; it can appear only under key 103 % 24 = 7.
            const int64_t unacked = slot->NextCounter + int64_t(acked.size());

            auto store = SaveStore::Open(slot->Dir.Path);
            ASSERT_TRUE(store);
            ASSERT_TRUE(store->RecoveryNotice().empty()) << "a killed writer left a file taken for damaged";
            for (int k = 0; k < CRASH_KEYS; ++k) {
                int64_t found = CrashRead(*store, k);
                // For all keys but that of the open write the match must be exact, so both a lost
                // and an unexpected value fail.
                bool ok = found == expected[k] || (found == unacked && unacked % CRASH_KEYS == k);
                ASSERT_TRUE(ok) << "batch " << batch << " key " << k << ": found " << found << ", expected "
                                << expected[k] << " (acknowledged " << acked.size() << ")";
                // Takes over what was found, not what was expected, since the open write may or
                // may not have been stored.
                slot->Model[k] = found;
            }
            // Closes the store before an independent connection checks the file.
            store.reset();
            ASSERT_EQ(IntegrityOf(slot->Dir.Path / SaveStore::FILE_NAME), "ok");
            // Passes over the open counter even if it was never stored, so that no number stands
            // for two different writes.
            slot->NextCounter = unacked + 1;
        }
    }
    // The kills must have landed among the writes, not only before the first one.
    EXPECT_GT(acknowledged, ROUNDS);
}
