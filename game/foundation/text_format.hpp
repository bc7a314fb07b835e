#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Valdrin::Utilities {

// Puts the i-th value in place of every "{i}" of an authored text. It cannot fail: a placeholder
// without a value, or a brace that starts no placeholder, stays as written.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> values);
std::string FormatText(std::string_view format, std::initializer_list<int> values);

} // namespace Valdrin::Utilities
