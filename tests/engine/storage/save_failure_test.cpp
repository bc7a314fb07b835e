/*
 * Puts obstacles in the way of the save store and checks that it loses nothing and names the
 * reason: a foreign lock, a second opener, a file of a later version, a read-only file and a tight
 * size limit. The obstacles come from outside the store, through a raw SQLite connection, mode
 * bits or process limits. Stores are mostly opened in an inner scope, because the file has to be
 * closed before the next step opens or alters it. Dropping privileges and lowering limits happen
 * in a forked child that answers by exit code, so the test process keeps its own.
 */
#include "engine/storage/save_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Engine::SaveStore;
namespace fs = std::filesystem;

namespace {

class SaveFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep parallel runs, and the tests of one run,
        // out of each other's folders.
        _dir = fs::temp_directory_path() / ("valdrin_savefail_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override {
        // With an error_code a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    fs::path File() const { return _dir / SaveStore::FILE_NAME; }

    fs::path _dir;
};

// Another program's write transaction on the file, held until the object goes.
class WriteLock {
public:
    // BEGIN EXCLUSIVE takes the write lock at once rather than at the first write. It can itself
    // be refused, so a test must check Held before it reads anything into a refused write.
    explicit WriteLock(const fs::path& file) {
        sqlite3_open(file.c_str(), &_db);
        Held = sqlite3_exec(_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() {
        sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
    }
    bool Held = false;

private:
    sqlite3* _db = nullptr;
};

} // namespace

TEST_F(SaveFailureTest, WritesRefusedUnderAnotherProgramsLockAreKeptAndRetried) {
    {
        auto store = SaveStore::Open(_dir);
        ASSERT_TRUE(store);
        std::vector<std::string> told;
        store->SetFailureListener([&](const std::string& why) { told.push_back(why); });
        // Puts level 1 on disk first, so the waiting writes have an older stored value to win
        // over.
        ASSERT_TRUE(store->SetInt("level", 1));
        {
            WriteLock lock(File());
            ASSERT_TRUE(lock.Held);
            EXPECT_FALSE(store->SetInt("level", 4));
            EXPECT_FALSE(store->SetInt("gold", 9));
            // The delete stands between two sets of one key: level goes from 4 to gone to 5, and
            // the last step must win both in memory and later on disk.
            EXPECT_FALSE(store->Delete("level"));
            EXPECT_FALSE(store->SetInt("level", 5));
            EXPECT_EQ(store->GetInt("level"), 5) << "the game reads back what it wrote";
            EXPECT_EQ(store->GetInt("gold"), 9);
            EXPECT_EQ(store->GetString("gold"), std::nullopt) << "a waiting value keeps its type";
            EXPECT_TRUE(store->HasUnsaved());
            EXPECT_EQ(store->SaveProblem(), "another program is holding the save file");
            EXPECT_EQ(told, std::vector<std::string>{"another program is holding the save file"})
                << "told once";
            EXPECT_FALSE(store->Flush());
        }
        int frames = 0;
        // Twice the retry interval is just a stop for a store that never retries; the real bound
        // is checked after the loop.
        while (store->HasUnsaved() && frames < 2 * SaveStore::RETRY_FRAMES) {
            store->RetryOnFrame();
            ++frames;
        }
        EXPECT_FALSE(store->HasUnsaved()) << "a later frame writes what waited, with no write of its own";
        EXPECT_LE(frames, SaveStore::RETRY_FRAMES);
        EXPECT_TRUE(store->SetInt("kills", 2));
        EXPECT_TRUE(store->SaveProblem().empty());
    }
    // The first store closed with its scope, so these values come from the file and not from its
    // memory.
    auto store = SaveStore::Open(_dir);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("level"), 5);
    EXPECT_EQ(store->GetInt("gold"), 9);
    EXPECT_EQ(store->GetInt("kills"), 2);
}

TEST_F(SaveFailureTest, ASecondCopyOnTheSameSaveIsRefusedAtOpen) {
    auto first = SaveStore::Open(_dir);
    ASSERT_TRUE(first);
    std::string why;
    // Both stores live in this one process, so the refusal has to work within a process as well as
    // between two.
    EXPECT_EQ(SaveStore::Open(_dir, why), nullptr);
    EXPECT_EQ(why, "another copy of Valdrin is using it");
    // The save itself is locked too: a deleted lock file lets no second copy in.
    ASSERT_TRUE(fs::remove(_dir / "save.db.lock"));
    EXPECT_EQ(SaveStore::Open(_dir, why), nullptr);
    EXPECT_EQ(why, "another copy of Valdrin is using it");
    first.reset();
    EXPECT_NE(SaveStore::Open(_dir, why), nullptr) << "the lock goes with the store";
}

// A save a newer game wrote is neither read nor set aside: after a downgrade and an upgrade the
// player finds it as it was.
TEST_F(SaveFailureTest, ASaveFromANewerGameIsRefusedAndLeftAsItIs) {
    {
        auto store = SaveStore::Open(_dir);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("level_key", 15));
        ASSERT_TRUE(store->Flush());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // Only the version number in the database header changes; the entries stay readable, so a
    // refusal can come from nothing but that number.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Taken after the raw connection has closed, so its own write is not counted as a change made
    // by the refused open.
    const auto before = fs::file_size(File());
    const auto stamp = fs::last_write_time(File());
    std::string why;
    EXPECT_EQ(SaveStore::Open(_dir, why), nullptr);
    EXPECT_EQ(why, "the save was made by a newer version of Valdrin (save version 2; this version reads up to 1)");
    EXPECT_EQ(fs::file_size(File()), before);
    EXPECT_EQ(fs::last_write_time(File()), stamp);
    for (const auto& entry : fs::directory_iterator(_dir))
        EXPECT_EQ(entry.path().filename().string().find("broken"), std::string::npos) << entry.path();
}

TEST_F(SaveFailureTest, AWriteProtectedSaveIsRefusedWithTheReason) {
    {
        auto store = SaveStore::Open(_dir);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("gold", 5));
    }
    ASSERT_EQ(chmod(File().c_str(), 0444), 0);
    // The folder stays open to all users, so the child can still create files beside the save and
    // the mode of the save itself is what stops it.
    ASSERT_EQ(chmod(_dir.c_str(), 0777), 0);
    // Root writes through any mode bits, so the check runs as an ordinary user.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Dropping the user id cannot be undone by the child, which is why it is not done in the
        // test process.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
        std::string why;
        auto store = SaveStore::Open(_dir, why);
        if (store) _exit(11);
        _exit(why == "the save file is read-only" ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "11: opened without a word; 12: another reason";
    chmod(File().c_str(), 0644);
}

// The log is folded back into the file past a small bound, so it never holds more than a few
// times the save: a disk (here a file-size limit) with that much room loses nothing.
TEST_F(SaveFailureTest, TheLogStaysSmallSoALittleRoomIsEnough) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SaveStore::Open(_dir);
        if (!store) _exit(10);
        // By default this signal kills a process that writes past its limit. Ignored, it lets the
        // write fail with an error that the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(11);
        // The limit holds for each file separately. 1000 sets of 300 bytes are about 300 KB, more
        // than 192 KiB, so a log that was never folded back would hit it, while the 40 live
        // entries need only about 12 KB.
        limit.rlim_cur = 192 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(11);
        // About a level's worth of sets many times over, with no quiet moment between them.
        for (int i = 0; i < 1000; ++i)
            if (!store->SetString("entry_" + std::to_string(i % 40), std::string(300, 'a' + i % 26))) _exit(12);
        if (fs::file_size(_dir / "save.db-wal") > 128 * 1024) _exit(13);
        // No destructor runs on _exit, so the parent opens a save whose store was never closed.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "12: a set was refused; 13: the log grew past its bound";
    auto store = SaveStore::Open(_dir);
    ASSERT_TRUE(store);
    // The last set of this key is i = 999, since 999 % 40 is 39, and 999 % 26 is 11, which gives
    // 300 times 'l'.
    EXPECT_EQ(store->GetString("entry_39"), std::string(300, 'a' + 999 % 26));
}
