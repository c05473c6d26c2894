#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Plain file work for the data file, in bytes: no code page, no slots.
namespace formulas {

// The lines of a file's bytes. CR LF, a lone CR and a lone LF each end a line and are not
// part of it; a last line without terminator counts; no bytes give no lines.
std::vector<std::string_view> splitLines(std::string_view bytes);

// The whole file, or nothing with why in reason ("it cannot be opened: Permission denied").
std::optional<std::string> readWholeFile(const std::filesystem::path &file, std::string &reason);

// Replaces file by one holding exactly bytes. The bytes go into a new file in the same folder,
// which is renamed over the old one only once it is complete and flushed, so file is always
// either the old one or the new one, whole. On failure the old file is untouched, the new one
// is removed, and reason says what went wrong.
bool replaceWholeFile(const std::filesystem::path &file, std::string_view bytes,
                      std::string &reason);

// Where replaceWholeFile writes before putting the file in place.
std::filesystem::path temporaryFileFor(const std::filesystem::path &file);

// The path as the user would read it, in UTF-8.
std::string displayPath(const std::filesystem::path &path);

} // namespace formulas
