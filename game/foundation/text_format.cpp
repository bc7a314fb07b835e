/*
 * Replaces numbered placeholders in one left-to-right pass. Both overloads first turn their values
 * into owned strings and then share the same scanner; inserted text goes straight to the output,
 * so braces inside a value are not expanded.
 */
#include "game/foundation/text_format.hpp"

#include <vector>

namespace Valdrin::Utilities {

namespace {

std::string Substitute(std::string_view format, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{') {
            size_t j = i + 1;
            size_t index = 0;
            // Reads at most three digits, so index cannot pass 999. "{1234}" stops at the 4, which
            // is no closing brace, and is copied unchanged.
            while (j < format.size() && format[j] >= '0' && format[j] <= '9' && j - i <= 3)
                index = index * 10 + static_cast<size_t>(format[j++] - '0');
            if (j > i + 1 && j < format.size() && format[j] == '}' && index < values.size()) {
                out += values[index];
                i = j + 1;
                continue;
            }
        }
        out += format[i++];
    }
    return out;
}

} // namespace

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> values) {
    return Substitute(format, std::vector<std::string>(values.begin(), values.end()));
}

std::string FormatText(std::string_view format, std::initializer_list<int> values) {
    std::vector<std::string> text;
    for (int v : values)
        text.push_back(std::to_string(v));
    return Substitute(format, text);
}

} // namespace Valdrin::Utilities
