#pragma once

#include "history/history.h"
#include "history/historyfile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace calculator {

// The history of one front end and, while it is kept between runs, its file. A file that
// cannot be read or written is reported once and then left alone, never replaced or removed;
// the history goes on in memory. While the file is kept, the history in memory is the newest
// part of what the file holds, entries of other programs included.
//
// The cap on the file is decided here. An Enter only appends; the file is rewritten to the
// newest History::kMaxEntries when it reaches kTrimmedAt entries, and when the program ends
// (finish). Between trims it holds up to a tenth more than the cap, counted from the file
// under its lock whichever programs wrote it; every reader shows only the cap's newest.
class HistoryKeeper
{
public:
    using Complaint = std::function<void(const std::string &message)>;

    // The count of entries on file at which an append trims it back to the cap.
    static constexpr std::size_t kTrimmedAt = History::kMaxEntries + History::kMaxEntries / 10;

    // earlierCopy: read while file is missing, as HistoryFile says.
    HistoryKeeper(std::filesystem::path file, bool keepBetweenRuns, Complaint complain,
                  std::optional<std::filesystem::path> earlierCopy = std::nullopt);

    // Reads the file, when the history is kept between runs.
    void load();
    // An answered formula: kept as History::add says and, when kept, appended to the file. A
    // formula longer than History::kMaxFormulaLength is not kept; the first one is reported.
    void record(const std::string &formula, const std::string &answer);
    void remove(std::size_t index);
    // Empties the history and its file; while the file is off, removes the file (a link
    // stays, and the file it leads to is emptied).
    void clear();
    // Takes in what other programs added to the file since it was last read (all of it again
    // after another program rewrote it). True when the history changed.
    bool refresh();

    // The same in three steps, so that the reading and decoding can run on another thread:
    // startRead gives what the read needs (nothing while the file is not in use), readFile
    // does the work anywhere, and takeRead, back on the keeper's thread, takes the finished
    // list in, unless the history moved on since the read started (an Enter, a removal):
    // then it is dropped as Stale, and the caller reads again.
    struct FileRead
    {
        HistoryFile file;
        HistoryFileMark from;            // the mark the read started at
        HistoryFileMark to;              // and where it ended
        std::optional<HistoryRead> read; // nothing when the file could not be read
        std::string reason;
    };
    enum class Taken { Changed, Unchanged, Stale };
    std::optional<FileRead> startRead() const;
    static void readFile(FileRead &job);
    Taken takeRead(FileRead job);
    // The program ends: the file is trimmed to the cap when it holds more.
    void finish();

    // For a front end that reads the file with startRead, readFile and takeRead on another
    // thread: an Enter then reads what others appended only while it is a few lines
    // (kLargestReadInPlace bytes), and leaves more, or another program's rewrite, to that
    // read; readDue() then says one is needed.
    static constexpr std::uint64_t kLargestReadInPlace = 64 << 10;
    void leaveLargeReadsToFrontEnd() { m_mostReadInPlace = kLargestReadInPlace; }
    bool readDue() const { return m_readDue; }

    // Off: nothing more is written; the file stays until Clear.
    void setKeepBetweenRuns(bool keep) { m_keep = keep; }
    bool keepsBetweenRuns() const { return m_keep; }

    History &history() { return m_history; }
    const History &history() const { return m_history; }
    const HistoryFile &file() const { return m_file; }
    bool fileUsable() const { return !m_failed; }

private:
    bool writing() const { return m_keep && !m_failed; }
    void fail(const std::string &reason);
    void take(HistoryRead news);
    void rewrite(const HistoryFile::Change &change);
    void appendRewriting(const HistoryEntry &entry);
    void trimWhenFull();
    void trimToCap();

    HistoryFile m_file;
    bool m_keep;
    Complaint m_complain;
    History m_history;
    bool m_failed = false;
    bool m_toldTooLong = false;
    bool m_toldCutShort = false;
    HistoryFileMark m_mark; // how far the file has been read, entries counted from it
    std::uint64_t m_mostReadInPlace = kLargestHistoryFile;
    bool m_readDue = false; // an append left what others did unread
};

} // namespace calculator
