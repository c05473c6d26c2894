/*
 * Holds the history in memory and carries its changes over to the history file. Changes are made
 * in memory first, so the history goes on when the file fails; fail() then marks the file as
 * failed and passes on the reason. load() replaces the history in memory, so it belongs before the
 * first record(). A running count of the file's entries, set by load(), decides when the file is
 * cut back.
 */
#include "calculator/historykeeper.h"

#include "formulas/datafile.h"

#include <algorithm>

namespace calculator {

HistoryKeeper::HistoryKeeper(std::filesystem::path file, bool keepBetweenRuns, Complaint complain,
                             std::optional<std::filesystem::path> earlierCopy)
    : m_file(std::move(file), std::move(earlierCopy)), m_keep(keepBetweenRuns),
      m_complain(std::move(complain))
{}

void HistoryKeeper::load()
{
    if (!writing())
        return;
    std::string reason;
    std::optional<std::vector<HistoryEntry>> entries = m_file.load(reason);
    if (!entries) {
        fail(reason);
        return;
    }
    m_entriesInFile = entries->size();
    m_history = History(std::move(*entries));
    trimWhenFull();
}

void HistoryKeeper::record(const std::string &formula, const std::string &answer)
{
    HistoryEntry entry{formula, answer};
    if (!m_history.add(entry) || !writing())
        return;
    std::string reason;
    if (!m_file.append(entry, reason)) {
        fail(reason);
        return;
    }
    ++m_entriesInFile;
    trimWhenFull();
}

void HistoryKeeper::remove(std::size_t index)
{
    const std::vector<HistoryEntry> &entries = m_history.entries();
    if (index >= entries.size())
        return;
    const HistoryEntry entry = entries[index];
    // Equal entries before index tell which line to drop: with A, B, A and index 2 the count is 1,
    // the second A. Counted before the removal changes the list.
    const auto occurrence = static_cast<std::size_t>(
        std::count(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(index), entry));
    m_history.remove(index);
    if (!writing())
        return;
    std::string reason;
    if (!m_file.remove(entry, occurrence, reason))
        fail(reason);
    else if (m_entriesInFile > 0)
        --m_entriesInFile;
}

void HistoryKeeper::clear()
{
    m_history.clear();
    if (m_failed)
        return;
    std::string reason;
    // With m_keep false the file is still touched: it is removed rather than emptied.
    if (!(m_keep ? m_file.clear(reason) : m_file.removeFile(reason)))
        fail(reason);
    m_entriesInFile = 0;
}

void HistoryKeeper::fail(const std::string &reason)
{
    m_failed = true;
    if (m_complain)
        m_complain("The history file " + formulas::displayPath(m_file.path()) +
                   " cannot be used: " + reason +
                   ". The calculator goes on without it, and leaves the file as it is.");
}

void HistoryKeeper::trimWhenFull()
{
    // Exactly kMaxEntries entries are left alone; one more brings the trim.
    if (m_entriesInFile <= History::kMaxEntries)
        return;
    std::string reason;
    if (!m_file.trim(History::kMaxEntries, reason))
        fail(reason);
    m_entriesInFile = History::kMaxEntries;
}

} // namespace calculator
