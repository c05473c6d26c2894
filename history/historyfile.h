#pragma once

#include "history/history.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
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
// a complete new file and renames it into place. The writers keep the file within
// kLargestHistoryFile; a larger one (from an older program) is read from its end.
namespace calculator {

inline constexpr const char *kHistoryFileName = "Quorvane-History.txt";

// The most a history file holds, and the most of one that is read.
inline constexpr std::uint64_t kLargestHistoryFile = std::uint64_t(16) << 20;

// The history file beside the stored-formula file: same folder, its own name.
std::filesystem::path historyFileBeside(const std::filesystem::path &dataFile);

// One entry as its line, without the line end, and back.
std::string encodeHistoryEntry(const HistoryEntry &entry);
HistoryEntry decodeHistoryLine(std::string_view line);

// Every entry in the bytes of a history file.
std::vector<HistoryEntry> decodeHistory(std::string_view bytes);

// Drops the oldest entries until at most maxEntries are left and their lines take at most
// maxBytes. True when any was dropped.
bool keepNewest(std::vector<HistoryEntry> &entries, std::size_t maxEntries, std::uint64_t maxBytes);

// How far one program has read the file: which file it was and how many of its bytes, the
// last of those bytes, and how many entries they held. Another program's append shows as
// bytes past size after the same last bytes; its rewrite as another file, a shorter one, or
// other bytes before size.
struct HistoryFileMark
{
    // How many of the bytes before size are kept to be compared.
    static constexpr std::size_t kComparedBytes = 4096;

    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::size_t entries = 0;
    std::string before; // the file's last bytes before size, at most kComparedBytes

    bool operator==(const HistoryFileMark &) const = default;
};

// What a read found since the mark.
struct HistoryRead
{
    std::vector<HistoryEntry> entries;
    bool replaced = false; // a file new to the mark: entries are all it holds
    bool cutShort = false; // it was larger than kLargestHistoryFile: entries are its newest
    bool unread = false;   // more changed than the read was to take: nothing was read
};

class HistoryFile
{
public:
    enum class Appended { Yes, TooLarge, Failed };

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
    // What was added since the mark (the whole file again once it was replaced), and moves
    // the mark on; read from the earlier copy while the file is missing. No file reads as an
    // empty replaced one.
    std::optional<HistoryRead> readSince(HistoryFileMark &mark, std::string &reason) const;

    // Adds the entry at the end, creating the file (and its folder) when there is none.
    bool append(const HistoryEntry &entry, std::string &reason) const;
    // The same, reading first under the lock what others added since the mark. TooLarge,
    // with nothing written, when the line would take the file past kLargestHistoryFile. A
    // failed write is undone before Failed is returned. When what others did would take
    // more than mostRead bytes to read, it is not read: news is marked unread, and the mark
    // is dropped, so that the next read takes the whole file.
    Appended append(const HistoryEntry &entry, HistoryFileMark &mark, HistoryRead &news,
                    std::string &reason, std::uint64_t mostRead = kLargestHistoryFile) const;

    // Removes the occurrence-th line (from 0, newest first) holding exactly this entry.
    bool remove(const HistoryEntry &entry, std::size_t occurrence, std::string &reason) const;
    // Keeps only the newest keep entries, within kLargestHistoryFile less a tenth when the
    // file is past it.
    bool trim(std::size_t keep, std::string &reason) const;
    // Leaves the file in place, empty.
    bool clear(std::string &reason) const;
    // Removes the file; no file is no failure. A symbolic link is kept and the file it leads
    // to emptied; anything but a plain file or a link to one is left and reported. Where an
    // earlier copy would then be read in its place, the file is left empty instead.
    bool removeFile(std::string &reason) const;

    // Any of the changes above, the mark then at the new file and entries what it holds.
    using Change = std::function<bool(std::vector<HistoryEntry> &)>;
    bool rewrite(const Change &change, HistoryFileMark &mark, std::vector<HistoryEntry> &entries,
                 std::string &reason) const;
    static Change removing(const HistoryEntry &entry, std::size_t occurrence);
    static Change trimming(std::size_t keep);

private:
    bool startFromEarlierCopy(std::string &reason) const;

    std::filesystem::path m_file;
    std::optional<std::filesystem::path> m_earlierCopy;
};

} // namespace calculator
