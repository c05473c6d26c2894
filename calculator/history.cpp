#include "calculator/history.h"

#include <algorithm>

namespace calculator {

namespace {

bool isBlank(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

} // namespace

History::History(std::vector<HistoryEntry> entries) : m_entries(std::move(entries))
{
    keepWithinLimit();
}

bool History::add(HistoryEntry entry)
{
    endRecall();
    if (isBlank(entry.formula))
        return false;
    if (!m_entries.empty() && m_entries.back().formula == entry.formula)
        return false;
    m_entries.push_back(std::move(entry));
    keepWithinLimit();
    return true;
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
    if (!m_position) {
        if (m_entries.empty())
            return std::nullopt;
        m_draft = draft;
        m_position = m_entries.size() - 1;
    } else if (*m_position == 0) {
        return std::nullopt;
    } else {
        --*m_position;
    }
    return m_entries[*m_position].formula;
}

std::optional<std::string> History::newer()
{
    if (!m_position)
        return std::nullopt;
    if (*m_position + 1 < m_entries.size()) {
        ++*m_position;
        return m_entries[*m_position].formula;
    }
    std::string draft = std::move(m_draft);
    endRecall();
    return draft;
}

void History::endRecall()
{
    m_position.reset();
    m_draft.clear();
}

void History::keepWithinLimit()
{
    if (m_entries.size() > kMaxEntries)
        m_entries.erase(m_entries.begin(),
                        m_entries.end() - static_cast<std::ptrdiff_t>(kMaxEntries));
}

} // namespace calculator
