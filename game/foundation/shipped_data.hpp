#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace Valdrin::Utilities {

// A data file as shipped, for code that runs without the game's start (tests, benchmarks): the
// loaded value, or a stop with the loader's complaint. The shipped files are checked by a test;
// this only stops a broken checkout early.
template <class Result, class T>
std::optional<T> ShippedOrStop(Result result, std::optional<T> Result::*value) {
    if (!(result.*value)) {
        std::fprintf(stderr, "valdrin: %s\n", result.Error.c_str());
        std::abort();
    }
    return std::move(result.*value);
}

} // namespace Valdrin::Utilities
