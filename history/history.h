#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace history {

// One formula as it was entered and the answer it gave (empty when it gave none).
struct HistoryEntry
{
    std::string formula;
    std::string answer;

    bool operator==(const HistoryEntry &) const = default;
};

// The formulas entered in this session and earlier ones, oldest first, and the shell-like
// recall through them.
class History
{
public:
    static constexpr std::size_t kMaxEntries = 1000;
    // The longest formula kept, in characters. A text box shows a formula this long at once;
    // longer ones (from a file another program wrote) are listed shortened and never recalled.
    static constexpr std::size_t kMaxFormulaLength = 100'000;

    explicit History(std::vector<HistoryEntry> entries = {});

    // Keeps the entry unless its formula is blank or equal to the newest one's; then the
    // earlier entry stays with its answer. The oldest entries go beyond kMaxEntries. Ends a
    // recall in progress. True when the entry was kept.
    bool add(HistoryEntry entry);
    // Whether add would keep the entry.
    bool accepts(const HistoryEntry &entry) const;
    void remove(std::size_t index);
    void clear();

    const std::vector<HistoryEntry> &entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }

    // Keeps entries another program added to the file, as they are there.
    void addFromFile(std::vector<HistoryEntry> entries);

    // Up: the formula before the one shown, starting from the newest; draft is what the box
    // holds, kept for when Down passes the newest again. Nothing when there is nothing older.
    // Formulas too long to recall are passed over.
    std::optional<std::string> older(const std::string &draft);
    // Down: the next newer formula, or the draft once past the newest; nothing when no recall
    // is in progress.
    std::optional<std::string> newer();
    // Before Up or Down, the box's text: a change to the recalled formula is kept and shown
    // when Up or Down comes back to it, as a shell does, until the recall ends. The entry
    // itself stays as it was.
    void keepEdit(const std::string &current);
    // Forgets the recall and its edits: the next Up starts from the newest again.
    void endRecall();
    bool recalling() const { return m_position.has_value(); }

private:
    void keepWithinLimit();
    bool recallable(std::size_t index) const;
    const std::string &shown(std::size_t index) const;

    std::vector<HistoryEntry> m_entries;
    std::optional<std::size_t> m_position; // index of the entry shown while recalling
    std::string m_draft;
    std::map<std::size_t, std::string> m_edits; // recalled formulas as the user changed them
};

// The number of characters in a UTF-8 text.
std::size_t characterCount(const std::string &text);

// Whether Up and Down may put the formula into a text box.
bool recallable(const std::string &formula);

// Whether text holds needle, ASCII letters compared without case. Fast enough for a filter
// run over a thousand formulas of the longest kept length at each key press.
bool containsIgnoringAsciiCase(std::string_view text, std::string_view needle);

// The start of text, at most maxCharacters characters, never cut inside a character.
std::string_view leadingCharacters(std::string_view text, std::size_t maxCharacters);

} // namespace history
