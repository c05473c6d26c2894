/*
 * Keeps a bounded list of entered formulas and lets a caller step back and forth through it, with
 * edits made on the way held apart from the entries. A recall is a position, a draft and a map of
 * edits; position and edits refer to entries by index, so whatever changes the list ends the
 * recall before indexes can shift. The caller passes the box's text to keepEdit before older or
 * newer, since those move the position. The text helpers work on UTF-8 bytes without decoding
 * them.
 */
#include "history/history.h"

#include <algorithm>
#include <cstring>

namespace history {

namespace {

// An empty text counts as blank too, as all_of over nothing is true.
bool isBlank(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

} // namespace

std::size_t characterCount(const std::string &text)
{
    // Every character has exactly one byte that is not a continuation byte (10xxxxxx).
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool recallable(const std::string &formula)
{
    // A text never has more characters than bytes, so a small byte size settles it without
    // counting.
    return formula.size() <= History::kMaxFormulaLength ||
           characterCount(formula) <= History::kMaxFormulaLength;
}

namespace {

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Reads needle.size() bytes from text unchecked; the caller makes sure they exist.
bool equalIgnoringAsciiCase(const char *text, std::string_view needle)
{
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (asciiLower(text[i]) != asciiLower(needle[i]))
            return false;
    }
    return true;
}

// The next place at or after from where c stands in either case; memchr does the scanning.
class FirstCharacterFinder
{
public:
    FirstCharacterFinder(std::string_view text, char c)
        : m_text(text), m_lower(asciiLower(c)),
          m_upper(m_lower >= 'a' && m_lower <= 'z' ? char(m_lower - 'a' + 'A') : m_lower),
          m_nextLower(find(m_lower, 0)), m_nextUpper(find(m_upper, 0))
    {}

    // Calls must pass a rising from, at most the text's size. A remembered place is searched again
    // only once from has passed it, so a whole search scans the text about once per case. The
    // text's size means not found.
    std::size_t next(std::size_t from)
    {
        if (m_nextLower < from)
            m_nextLower = find(m_lower, from);
        if (m_nextUpper < from)
            m_nextUpper = find(m_upper, from);
        return std::min(m_nextLower, m_nextUpper);
    }

private:
    std::size_t find(char c, std::size_t from) const
    {
        const void *found = std::memchr(m_text.data() + from, c, m_text.size() - from);
        return found ? std::size_t(static_cast<const char *>(found) - m_text.data())
                     : m_text.size();
    }

    // The constructor relies on this order: the finds need m_text, and m_upper is made from
    // m_lower.
    std::string_view m_text;
    char m_lower;
    char m_upper;
    std::size_t m_nextLower;
    std::size_t m_nextUpper;
};

} // namespace

bool containsIgnoringAsciiCase(std::string_view text, std::string_view needle)
{
    if (needle.empty())
        return true;
    if (needle.size() > text.size())
        return false;
    const std::size_t last = text.size() - needle.size();
    // The view ends at the last place where needle still fits, so "not found" is last + 1 and ends
    // the loop: with 10 and 3 bytes, last is 7 and the view has 8.
    FirstCharacterFinder finder(text.substr(0, last + 1), needle.front());
    for (std::size_t at = finder.next(0); at <= last; at = finder.next(at + 1)) {
        if (equalIgnoringAsciiCase(text.data() + at, needle))
            return true;
    }
    return false;
}

std::string_view leadingCharacters(std::string_view text, std::size_t maxCharacters)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a character's first byte advances the count. With a limit of 2, "aéb" is cut at
        // byte 3, before the b.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == maxCharacters)
            return text.substr(0, i);
    }
    return text;
}

History::History(std::vector<HistoryEntry> entries) : m_entries(std::move(entries))
{
    keepWithinLimit();
}

bool History::accepts(const HistoryEntry &entry) const
{
    return !isBlank(entry.formula) &&
           (m_entries.empty() || m_entries.back().formula != entry.formula);
}

bool History::add(HistoryEntry entry)
{
    // Happens even when the entry is then refused.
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
    // Without a recall the search starts one past the newest entry. Nothing is stored until a
    // recallable entry is found, so a failed step leaves the recall as it was.
    std::size_t index = m_position.value_or(m_entries.size());
    do {
        if (index == 0)
            return std::nullopt;
        --index;
    } while (!recallable(index));
    // Only the first step saves the draft; later the box holds a recalled formula.
    if (!m_position)
        m_draft = draft;
    m_position = index;
    return shown(index);
}

std::optional<std::string> History::newer()
{
    if (!m_position)
        return std::nullopt;
    for (std::size_t index = *m_position + 1; index < m_entries.size(); ++index) {
        if (recallable(index)) {
            m_position = index;
            return shown(index);
        }
    }
    // Back at the draft; edits made on the way stay until the recall ends.
    m_position.reset();
    return m_draft;
}

void History::keepEdit(const std::string &current)
{
    if (!m_position)
        return;
    if (current == m_entries[*m_position].formula)
        m_edits.erase(*m_position);
    else
        m_edits[*m_position] = current;
}

void History::endRecall()
{
    m_position.reset();
    m_draft.clear();
    m_edits.clear();
}

const std::string &History::shown(std::size_t index) const
{
    const auto edit = m_edits.find(index);
    return edit != m_edits.end() ? edit->second : m_entries[index].formula;
}

bool History::recallable(std::size_t index) const
{
    // Qualified because this member hides the free function of the same name.
    return history::recallable(m_entries[index].formula);
}

void History::keepWithinLimit()
{
    if (m_entries.size() > kMaxEntries)
        m_entries.erase(m_entries.begin(),
                        m_entries.end() - static_cast<std::ptrdiff_t>(kMaxEntries));
}

} // namespace history
