#pragma once

#include "calculator/history.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The history file, shared by the window and the console program.
//
// Format: UTF-8 text, one entry per line, each line ended by LF: the formula, one tab, the
// answer. Inside both texts a backslash is written "\\", a tab "\t", a line feed "\n" and a
// carriage return "\r", so any text fits on its line. A line without a tab is a formula with
// no answer; blank lines are passed over. Oldest entry first.
//
// Every change is made under an exclusive flock on the file, so two programs appending at
// once never interleave. Appending is one write of one whole line; every other change writes
// a complete new file and renames it into place.
namespace calculator {

inline constexpr const char *kHistoryFileName = "Quorvane-History.txt";

// The history file beside the stored-formula file: same folder, its own name.
std::filesystem::path historyFileBeside(const std::filesystem::path &dataFile);

// One entry as its line, without the line end, and back.
std::string encodeHistoryEntry(const HistoryEntry &entry);
HistoryEntry decodeHistoryLine(std::string_view line);

// Every entry in the bytes of a history file.
std::vector<HistoryEntry> decodeHistory(std::string_view bytes);

class HistoryFile
{
public:
    // earlierCopy: a history file read while file does not exist (the one beside a program
    // whose folder the user may not write); the first change starts file from it.
    explicit HistoryFile(std::filesystem::path file,
                         std::optional<std::filesystem::path> earlierCopy = std::nullopt)
        : m_file(std::move(file)), m_earlierCopy(std::move(earlierCopy))
    {}

    const std::filesystem::path &path() const { return m_file; }

    // The entries of the file or, while it is missing, of its earlier copy; none when there is
    // neither; nothing, with why in reason, when the file is there but cannot be read.
    std::optional<std::vector<HistoryEntry>> load(std::string &reason) const;

    // Adds the entry at the end, creating the file (and its folder) when there is none.
    bool append(const HistoryEntry &entry, std::string &reason) const;
    // Removes the occurrence-th line (from 0, oldest first) holding exactly this entry.
    bool remove(const HistoryEntry &entry, std::size_t occurrence, std::string &reason) const;
    // Keeps only the newest keep entries.
    bool trim(std::size_t keep, std::string &reason) const;
    // Leaves the file in place, empty.
    bool clear(std::string &reason) const;
    // Removes the file; no file is no failure. Where an earlier copy would then be read in its
    // place, the file is left empty instead.
    bool removeFile(std::string &reason) const;

private:
    bool startFromEarlierCopy(std::string &reason) const;

    std::filesystem::path m_file;
    std::optional<std::filesystem::path> m_earlierCopy;
};

} // namespace calculator
