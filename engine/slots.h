#pragma once

#include "engine/errorcatalogue.h"
#include "engine/numbertext.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What an operator gives: nothing when it was applied or skipped, else its error.
using MaybeError = std::optional<FailureKind>;

// The token list of one flat calculation. A slot holds a text or a number; operators store
// numbers and blank their operands. The filled slots are kept linked, so that the nearest
// filled slot on either side is found at once however many slots have been blanked. Texts
// are views into the stretch, which must outlive the list.
class Slots
{
public:
    explicit Slots(std::string_view stretch);

    size_t size() const { return m_slots.size(); }
    bool empty(size_t i) const { return !m_slots[i].isNumber && m_slots[i].text.empty(); }
    bool holdsNumber(size_t i) const { return m_slots[i].isNumber; }
    std::string_view text(size_t i) const { return m_slots[i].text; }

    double lenient(size_t i) const;
    std::optional<double> strict(size_t i) const;
    bool readsAsNumber(size_t i) const;

    // Only asked of filled slots: the links of a blanked slot are not kept up to date.
    std::optional<size_t> filledLeftOf(size_t i) const;
    std::optional<size_t> filledRightOf(size_t i) const;

    void blank(size_t i);
    // Stores a finite value in a filled slot; anything else is the error it stands for.
    MaybeError store(size_t i, double value);

    // Numbers become their text forms, as when the list is written out and split again.
    void writeNumbersAsText();
    // The filled slots joined by single spaces.
    std::string joined() const;

private:
    struct Slot
    {
        std::string_view text;
        double number = 0;
        bool isNumber = false;
        long prev = -1; // previous filled slot, -1 when none
        long next = 0;  // next filled slot, size() when none
    };

    // The last text read and its readings: a constant written out many times, such as the
    // digits of pi, is read once.
    const NumberReading &read(std::string_view text) const;

    std::vector<Slot> m_slots;
    mutable std::string_view m_lastText;
    mutable NumberReading m_lastReading;
    mutable bool m_haveReading = false;
    std::deque<std::string> m_writtenNumbers; // owns the texts of numbers written out
};

} // namespace engine
