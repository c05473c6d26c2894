/*
 * Keeps the entries of one flat calculation in place and links the filled ones in both directions.
 * The constructor splits the stretch and sets the links; store puts a number into a slot, blank
 * takes a slot out of the chain, and the neighbour lookups follow the links past the gaps. Texts
 * are parsed on demand through a cache of one reading.
 */
#include "engine/slots.h"

#include "engine/numbertext.h"
#include "engine/tokens.h"

#include <cmath>

namespace engine {

Slots::Slots(std::string_view stretch)
{
    m_slots.reserve(countEntries(stretch));
    forEachEntry(stretch, [this](std::string_view token) { m_slots.push_back({token}); });

    // Each pass carries the last filled index along. For the entries "1", "" and "+", prev becomes
    // -1, 0, 0 and next becomes 2, 2, 3.
    long n = static_cast<long>(m_slots.size());
    long last = -1;
    for (long i = 0; i < n; ++i) {
        m_slots[i].prev = last;
        if (!empty(i))
            last = i;
    }
    last = n;
    for (long i = n - 1; i >= 0; --i) {
        m_slots[i].next = last;
        if (!empty(i))
            last = i;
    }
}

// The reference is to the single cached reading, so reading a different text overwrites what an
// earlier call returned.
const NumberReading &Slots::read(std::string_view text) const
{
    if (!m_haveReading || text != m_lastText) {
        m_lastReading = readNumber(text);
        m_lastText = text;
        m_haveReading = true;
    }
    return m_lastReading;
}

double Slots::lenient(size_t i) const
{
    // A number is read through its text form, and so seen with 15 significant digits.
    return m_slots[i].isNumber ? lenientRead(numberText(m_slots[i].number))
                               : read(m_slots[i].text).lenient;
}

std::optional<double> Slots::strict(size_t i) const
{
    if (m_slots[i].isNumber)
        return m_slots[i].number;
    return read(m_slots[i].text).strict;
}

bool Slots::readsAsNumber(size_t i) const
{
    return m_slots[i].isNumber || read(m_slots[i].text).strict.has_value();
}

std::optional<size_t> Slots::filledLeftOf(size_t i) const
{
    long j = m_slots[i].prev;
    if (j < 0)
        return std::nullopt;
    return static_cast<size_t>(j);
}

std::optional<size_t> Slots::filledRightOf(size_t i) const
{
    long j = m_slots[i].next;
    if (j >= static_cast<long>(m_slots.size()))
        return std::nullopt;
    return static_cast<size_t>(j);
}

void Slots::blank(size_t i)
{
    // A blanked slot keeps its old links; unlinking it twice would write them back over its
    // neighbours' newer ones.
    if (empty(i))
        return;
    Slot &slot = m_slots[i];
    slot.text = {};
    slot.isNumber = false;
    if (slot.next < static_cast<long>(m_slots.size()))
        m_slots[slot.next].prev = slot.prev;
    if (slot.prev >= 0)
        m_slots[slot.prev].next = slot.next;
}

// On an error the slot keeps its content. No links change here, which is why the slot must already
// be filled.
MaybeError Slots::store(size_t i, double value)
{
    if (std::isnan(value))
        return FailureKind::NoRealValue;
    if (std::isinf(value))
        return FailureKind::InfiniteResult;
    m_slots[i].text = {};
    m_slots[i].number = value;
    m_slots[i].isNumber = true;
    return std::nullopt;
}

void Slots::writeNumbersAsText()
{
    for (Slot &slot : m_slots) {
        if (slot.isNumber) {
            // The slot's text views the string just added; a deque leaves its elements where they
            // are when it grows at the end, so earlier views stay valid.
            slot.text = m_writtenNumbers.emplace_back(numberText(slot.number));
            slot.isNumber = false;
        }
    }
}

std::string Slots::joined() const
{
    std::string out;
    for (const Slot &slot : m_slots) {
        if (!slot.isNumber && slot.text.empty())
            continue;
        if (!out.empty())
            out += ' ';
        if (slot.isNumber)
            out += numberText(slot.number);
        else
            out += slot.text;
    }
    return out;
}

} // namespace engine
