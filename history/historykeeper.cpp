#include "history/historykeeper.h"

#include "engine/errorcatalogue.h"
#include "files/datafile.h"

#include <algorithm>

namespace calculator {

namespace {

std::string withThousands(std::size_t number)
{
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

} // namespace

HistoryKeeper::HistoryKeeper(std::filesystem::path file, bool keepBetweenRuns, Complaint complain,
                             std::optional<std::filesystem::path> earlierCopy)
    : m_file(std::move(file), std::move(earlierCopy)), m_keep(keepBetweenRuns),
      m_complain(std::move(complain))
{}

void HistoryKeeper::load()
{
    if (!writing())
        return;
    m_mark = {};
    m_readDue = false;
    std::string reason;
    std::optional<HistoryRead> read = m_file.readSince(m_mark, reason);
    if (!read) {
        fail(reason);
        return;
    }
    take(std::move(*read));
}

void HistoryKeeper::record(const std::string &formula, const std::string &answer)
{
    if (!recallable(formula)) {
        if (!m_toldTooLong && m_complain)
            m_complain(engine::errorMessage(engine::FailureKind::HistoryFormulaNotKept,
                                            {withThousands(History::kMaxFormulaLength)}));
        m_toldTooLong = true;
        m_history.endRecall();
        return;
    }
    HistoryEntry entry{formula, answer};
    if (!writing()) {
        m_history.add(std::move(entry));
        return;
    }
    if (!m_history.accepts(entry)) {
        m_history.endRecall();
        return;
    }
    std::string reason;
    HistoryRead news;
    switch (m_file.append(entry, m_mark, news, reason, m_mostReadInPlace)) {
    case HistoryFile::Appended::Yes:
        m_readDue = news.unread;
        take(std::move(news));
        m_history.addFromFile({std::move(entry)});
        trimWhenFull();
        return;
    case HistoryFile::Appended::TooLarge:
        appendRewriting(entry);
        return;
    case HistoryFile::Appended::Failed:
        take(std::move(news));
        m_history.add(std::move(entry));
        fail(reason);
        return;
    }
}

void HistoryKeeper::remove(std::size_t index)
{
    const std::vector<HistoryEntry> &entries = m_history.entries();
    if (index >= entries.size())
        return;
    const HistoryEntry entry = entries[index];
    // Counted from the newest: the file may hold older entries than the history shows.
    const auto occurrence = static_cast<std::size_t>(
        std::count(entries.begin() + static_cast<std::ptrdiff_t>(index) + 1, entries.end(), entry));
    m_history.remove(index);
    if (!writing())
        return;
    rewrite(HistoryFile::removing(entry, occurrence));
}

void HistoryKeeper::clear()
{
    m_history.clear();
    if (m_failed)
        return;
    std::string reason;
    if (!(m_keep ? m_file.clear(reason) : m_file.removeFile(reason)))
        fail(reason);
    m_mark = {};
}

bool HistoryKeeper::refresh()
{
    std::optional<FileRead> job = startRead();
    if (!job)
        return false;
    readFile(*job);
    return takeRead(std::move(*job)) == Taken::Changed;
}

std::optional<HistoryKeeper::FileRead> HistoryKeeper::startRead() const
{
    if (!writing())
        return std::nullopt;
    return FileRead{m_file, m_mark, m_mark, std::nullopt, {}};
}

// Only the newest entries are kept in memory, so only they are handed over: an append of a
// million lines gives the keeper's thread a thousand, in a list of their own, and the memory
// of the others is given back here too.
void HistoryKeeper::readFile(FileRead &job)
{
    job.read = job.file.readSince(job.to, job.reason);
    if (!job.read || job.read->entries.size() <= History::kMaxEntries)
        return;
    std::vector<HistoryEntry> &entries = job.read->entries;
    entries = std::vector<HistoryEntry>(
        std::make_move_iterator(entries.end() - static_cast<std::ptrdiff_t>(History::kMaxEntries)),
        std::make_move_iterator(entries.end()));
}

HistoryKeeper::Taken HistoryKeeper::takeRead(FileRead job)
{
    if (!writing())
        return Taken::Unchanged;
    if (job.from != m_mark)
        return Taken::Stale;
    if (!job.read) {
        fail(job.reason);
        return Taken::Unchanged;
    }
    m_mark = std::move(job.to);
    m_readDue = false;
    const bool changed = job.read->replaced || !job.read->entries.empty();
    take(std::move(*job.read));
    return changed ? Taken::Changed : Taken::Unchanged;
}

void HistoryKeeper::take(HistoryRead news)
{
    if (news.cutShort && !m_toldCutShort && m_complain) {
        m_toldCutShort = true;
        m_complain(engine::errorMessage(
            engine::FailureKind::HistoryFileCutShort,
            {formulas::displayPath(m_file.path()), std::to_string(kLargestHistoryFile >> 20)}));
    }
    if (news.replaced)
        m_history = History(std::move(news.entries));
    else
        m_history.addFromFile(std::move(news.entries));
}

// A rewrite also brings in what other programs appended meanwhile.
void HistoryKeeper::rewrite(const HistoryFile::Change &change)
{
    std::string reason;
    std::vector<HistoryEntry> entries;
    if (!m_file.rewrite(change, m_mark, entries, reason)) {
        fail(reason);
        return;
    }
    m_readDue = false;
    if (m_mark.inode != 0) // no file: nothing to learn from it
        m_history = History(std::move(entries));
}

// The entry would take the file past its limit: the new file holds it and as many of the
// newest entries as fit.
void HistoryKeeper::appendRewriting(const HistoryEntry &entry)
{
    rewrite([&](std::vector<HistoryEntry> &onFile) {
        onFile.push_back(entry);
        HistoryFile::trimming(History::kMaxEntries)(onFile);
        return true;
    });
}

void HistoryKeeper::fail(const std::string &reason)
{
    m_failed = true;
    if (m_complain)
        m_complain(engine::errorMessage(engine::FailureKind::HistoryFileUnusable,
                                        {formulas::displayPath(m_file.path()), reason}));
}

// The count is the file's, read under its lock, so entries of every program count. Trimming
// in batches spares the Enters in between a rewrite of the whole file.
void HistoryKeeper::trimWhenFull()
{
    if (m_mark.entries < kTrimmedAt && m_mark.size <= kLargestHistoryFile)
        return;
    trimToCap();
}

void HistoryKeeper::finish()
{
    refresh(); // the count as the file has it now, other programs' entries included
    if (writing() && (m_mark.entries > History::kMaxEntries || m_mark.size > kLargestHistoryFile))
        trimToCap();
}

void HistoryKeeper::trimToCap()
{
    rewrite(HistoryFile::trimming(History::kMaxEntries));
}

} // namespace calculator
