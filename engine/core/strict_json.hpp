#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Reads JSON text once without building anything and says what a data file must not hold even
// where nlohmann would take it: a key given twice in one object (the tree keeps one silently), a
// number too large for a double (the tree throws), and syntax errors, each placed by line and
// column or by its path in the document. Empty when the text is sound. For every data file the
// game loads.
std::string StrictJsonComplaint(std::string_view text);

// The most a data file may hold: the shipped ones are a few tens of kilobytes.
inline constexpr size_t MAX_DATA_FILE_BYTES = 8u << 20;

// Reads a whole data file into `text`: a regular file of MAX_DATA_FILE_BYTES at most. Empty when it
// was read; else the one line that says why not, naming the file ("PATH: is a folder, not a file",
// "PATH: is not a regular file" for a pipe or a device, "PATH: is larger than 8 MB", "PATH: cannot
// be read").
std::string ReadDataFile(const std::filesystem::path& file, std::string& text);

} // namespace Engine
