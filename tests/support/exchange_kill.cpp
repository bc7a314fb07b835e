/*
 * Tests that an act on the save is all or nothing by killing it partway. Each run forks a child,
 * which seeds a fresh on-disk store from the bound one, rebinds the saver to it and runs the act,
 * so the parent's store stays as it was for the next run. The parent then reopens the directory,
 * turns it into a text map and compares that with the map taken before the act or after a full
 * run.
 */
#include "tests/support/exchange_kill.hpp"

#include "engine/storage/save_store.hpp"
#include "game/foundation/game_saver.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Valdrin::Testing {

namespace {

using Engine::SaveStore;
using Dump = std::map<std::string, std::string>;

// Every key with its type and value, as text to compare.
Dump DumpOf(const SaveStore& store) {
    Dump dump;
    for (const std::string& key : store.Keys()) {
        std::string value;
        switch (store.TypeOf(key).value_or(SaveStore::ValueType::Int)) {
        case SaveStore::ValueType::Int:
            value = "int " + std::to_string(store.GetInt(key).value_or(0));
            break;
        case SaveStore::ValueType::Float:
            value = "float " + std::to_string(store.GetFloat(key).value_or(0));
            break;
        case SaveStore::ValueType::String:
            value = "string " + store.GetString(key).value_or("");
            break;
        case SaveStore::ValueType::Bool:
            value = store.GetBool(key).value_or(false) ? "true" : "false";
            break;
        case SaveStore::ValueType::Record:
            value = "record " + store.GetRecord(key).value_or("");
            break;
        }
        dump[key] = value;
    }
    return dump;
}

void CopyInto(const SaveStore& from, SaveStore& to) {
    for (const std::string& key : from.Keys()) {
        switch (from.TypeOf(key).value_or(SaveStore::ValueType::Int)) {
        case SaveStore::ValueType::Int:
            to.SetInt(key, from.GetInt(key).value_or(0));
            break;
        case SaveStore::ValueType::Float:
            to.SetFloat(key, from.GetFloat(key).value_or(0));
            break;
        case SaveStore::ValueType::String:
            to.SetString(key, from.GetString(key).value_or(""));
            break;
        case SaveStore::ValueType::Bool:
            to.SetBool(key, from.GetBool(key).value_or(false));
            break;
        case SaveStore::ValueType::Record:
            to.SetRecord(key, from.GetRecord(key).value_or(""));
            break;
        }
    }
}

Dump DumpOf(const fs::path& dir) {
    auto store = SaveStore::Open(dir);
    // These one-entry dumps stand in for a save that cannot be read, so a comparison fails with
    // the reason in its output.
    if (!store) return {{"", "cannot open"}};
    if (!store->RecoveryNotice().empty()) return {{"", "set aside as damaged"}};
    return DumpOf(*store);
}

// Runs the act on a copy of the bound save in `dir`, killed after `faultAt` writes (0: never).
// True when it was killed.
bool RunChild(const fs::path& dir, int faultAt, const std::function<void()>& act, int* writes) {
    fs::remove_all(dir);
    pid_t child = fork();
    if (child == 0) {
        // Taken before Use rebinds the saver below, as this store is the source of the copy.
        SaveStore& memory = Utilities::GameSaver::Store();
        auto disk = SaveStore::Open(dir);
        if (!disk) _exit(3);
        CopyInto(memory, *disk);
        int count = 0;
        // Counting and the fault are set up only after the copy, so seeding the store neither adds
        // to the count nor sets off the kill.
        disk->SetWriteListener([&count](const std::string&) { ++count; });
        Utilities::GameSaver::Use(disk.get());
        disk->SetFaultAt(faultAt);
        act();
        // _exit runs no destructors, so the store is closed by hand first.
        disk.reset();
        // The count of keys written, for the parent: the exit status holds it.
        _exit(count > 100 ? 100 : count);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Only SIGKILL counts as the planned kill; an end by another signal fails the check below.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    EXPECT_TRUE(WIFEXITED(status)) << "the act ended by signal " << WTERMSIG(status);
    if (writes) *writes = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    return false;
}

} // namespace

int ExpectAllOrNothing(const std::function<void()>& act) {
    const fs::path dir = fs::temp_directory_path() / ("valdrin_exchange_" + std::to_string(getpid()));
    const Dump before = DumpOf(Utilities::GameSaver::Store());
    int writes = 0;
    EXPECT_FALSE(RunChild(dir, 0, act, &writes));
    const Dump after = DumpOf(dir);
    // Were both dumps equal, the checks after each kill could not tell an undone act from a
    // finished one.
    EXPECT_NE(after, before) << "the act changed nothing";
    int statements = 0;
    // With three points to be killed at, k = 1 to 3 die, k = 4 runs to its end and stops the loop,
    // and statements stays 3.
    for (int k = 1; k <= 64; ++k) {
        const bool killed = RunChild(dir, k, act, nullptr);
        const Dump found = DumpOf(dir);
        if (!killed) {
            EXPECT_EQ(found, after) << "a full run left another save";
            break;
        }
        statements = k;
        EXPECT_EQ(found, before) << "killed after write " << k << ": the save holds part of the exchange";
    }
    fs::remove_all(dir);
    EXPECT_GT(statements, 0) << "the act wrote nothing";
    return writes;
}

} // namespace Valdrin::Testing
