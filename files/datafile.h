#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Plain file work for the data file, in bytes: no code page, no slots.
namespace formulas {

// The one size rule of the data file, which its reader and its writer share: a file of up to
// kLargestDataFile bytes is read, and no save writes a larger one. A data file holds 100 lines;
// one larger than this is not one, and reading it whole would cost the memory of the program.
inline constexpr std::uint64_t kLargestDataFile = std::uint64_t(64) << 20;
inline constexpr bool fitsDataFile(std::uint64_t bytes)
{
    return bytes <= kLargestDataFile;
}

// The lines of a file's bytes. CR LF, a lone CR and a lone LF each end a line and are not
// part of it; a last line without terminator counts; no bytes give no lines.
std::vector<std::string_view> splitLines(std::string_view bytes);

// What reading a file found. A file that is there but could not be read is told apart from
// one that is not there: only the second may be replaced without loss.
struct FileContents
{
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::string bytes;
    std::string reason; // why, when not Read ("it is a folder, not a file")
};

// The whole file; a symbolic link is followed.
FileContents readDataFile(const std::filesystem::path &file);

// The whole file open as fd; only a plain file up to kLargestDataFile is read.
FileContents readOpenFile(int fd);

// The system's reason for the last failed call ("Permission denied").
std::string systemReason(int error);

// What failed, with the system's reason for it ("it cannot be opened: Permission denied").
std::string systemFailure(std::string_view what, int error);

// The path as the user would read it, in UTF-8.
std::string displayPath(const std::filesystem::path &path);

} // namespace formulas
