#pragma once

// The few C++20 library parts that older standard libraries (the browser build's libc++ 13)
// lack, in one place. Code uses these names; on a complete library they are the standard ones.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#define ENGINE_COROUTINE_NS std
#else
#include <experimental/coroutine>
#define ENGINE_COROUTINE_NS std::experimental
#endif

#if __has_include(<bit>)
#include <bit>
#endif

namespace Engine::Compat {

using ENGINE_COROUTINE_NS::coroutine_handle;
using ENGINE_COROUTINE_NS::suspend_always;
using ENGINE_COROUTINE_NS::suspend_never;

template <class To, class From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
To BitCast(const From& from) {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

// The shortest text that reads back as the same value; empty if it does not fit.
template <class T>
    requires std::is_floating_point_v<T>
std::string ShortestText(T value) {
    char buffer[64];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return {};
    return std::string(buffer, end);
#else
    // Fewest significant digits that round-trip, as the standard's shortest form does.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (static_cast<T>(std::strtod(buffer, nullptr)) == value) break;
    }
    return buffer;
#endif
}

// Reads the whole of `text` as a number (no spaces, nothing after it); false leaves `out` alone.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) {
        // strtod takes spaces, signs and hex that from_chars refuses; accept only what it would.
        if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos || text[0] == '+')
            return false;
        const std::string copy(text);
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(copy.c_str(), &end);
        if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
        out = static_cast<T>(value);
        return true;
    } else
#endif
    {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

} // namespace Engine::Compat

#undef ENGINE_COROUTINE_NS
