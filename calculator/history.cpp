/*
 * Keeps a bounded list of entered formulas, oldest first, and steps back and forth through it.
 * older puts the user's draft aside on the first step, and newer gives it back after passing the
 * newest entry. The recall position is an index into the list, so the methods that change the list
 * end the recall first.
 */
#include "calculator/history.h"

#include <algorithm>

namespace calculator {

namespace {

// Also true for empty text, so accepts refuses that too.
bool isBlank(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

} // namespace

std::size_t characterCount(const std::string &text)
{
    // Every character has exactly one byte that is not a continuation byte (10xxxxxx).
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // For example, "2π" is the bytes 32 CF 80: the last is a continuation byte, so the count
        // is 2.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool recallable(const std::string &formula)
{
    // Characters never outnumber bytes, so only a text too long in bytes needs counting.
    return formula.size() <= History::kMaxFormulaLength ||
           characterCount(formula) <= History::kMaxFormulaLength;
}

History::History(std::vector<HistoryEntry> entries) : m_entries(std::move(entries))
{
    keepWithinLimit();
}

bool History::accepts(const HistoryEntry &entry) const
{
    // Only the newest entry is compared: 1+1, 2+2, 1+1 keeps all three.
    return !isBlank(entry.formula) &&
           (m_entries.empty() || m_entries.back().formula != entry.formula);
}

bool History::add(HistoryEntry entry)
{
    endRecall();
    if (!accepts(entry))
        return false;
    m_entries.push_back(std::move(entry));
    keepWithinLimit();
    return true;
}

void History::addFromFile(std::vector<HistoryEntry> entries)
{
    if (entries.empty())
        return;
    endRecall();
    m_entries.insert(m_entries.end(), std::make_move_iterator(entries.begin()),
                     std::make_move_iterator(entries.end()));
    keepWithinLimit();
}

void History::remove(std::size_t index)
{
    if (index >= m_entries.size())
        return;
    endRecall();
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

void History::clear()
{
    endRecall();
    m_entries.clear();
}

std::optional<std::string> History::older(const std::string &draft)
{
    // Without a recall this starts one past the newest entry: with 3 entries, index 3, so entry 2
    // is tried first.
    std::size_t index = m_position.value_or(m_entries.size());
    do {
        if (index == 0)
            return std::nullopt;
        --index;
    } while (!recallable(index));
    // Later steps must not overwrite the draft kept by the first.
    if (!m_position)
        m_draft = draft;
    m_position = index;
    return m_entries[index].formula;
}

std::optional<std::string> History::newer()
{
    if (!m_position)
        return std::nullopt;
    for (std::size_t index = *m_position + 1; index < m_entries.size(); ++index) {
        if (recallable(index)) {
            m_position = index;
            return m_entries[index].formula;
        }
    }
    // Taken out before endRecall clears m_draft.
    std::string draft = std::move(m_draft);
    endRecall();
    return draft;
}

void History::endRecall()
{
    m_position.reset();
    m_draft.clear();
}

bool History::recallable(std::size_t index) const
{
    return calculator::recallable(m_entries[index].formula);
}

void History::keepWithinLimit()
{
    // Without this check, a shorter list would put the end of the erased range before begin().
    if (m_entries.size() > kMaxEntries)
        m_entries.erase(m_entries.begin(),
                        m_entries.end() - static_cast<std::ptrdiff_t>(kMaxEntries));
}

} // namespace calculator
