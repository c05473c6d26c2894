#include "engine/slots.h"

#include "engine/numbertext.h"
#include "engine/tokens.h"

#include <cmath>

namespace engine {

Slots::Slots(std::string_view stretch) : Slots(splitAtSpaces(stretch)) {}

Slots::Slots(std::vector<std::string> texts)
    : m_texts(std::move(texts)), m_numbers(m_texts.size(), 0.0), m_isNumber(m_texts.size(), 0)
{
    link();
}

void Slots::link()
{
    long n = static_cast<long>(m_texts.size());
    m_prev.assign(m_texts.size(), -1);
    m_next.assign(m_texts.size(), n);
    long last = -1;
    for (long i = 0; i < n; ++i) {
        m_prev[i] = last;
        if (!empty(i))
            last = i;
    }
    last = n;
    for (long i = n - 1; i >= 0; --i) {
        m_next[i] = last;
        if (!empty(i))
            last = i;
    }
}

std::string Slots::textForm(size_t i) const
{
    return m_isNumber[i] ? numberText(m_numbers[i]) : m_texts[i];
}

double Slots::lenient(size_t i) const
{
    return lenientRead(textForm(i));
}

std::optional<double> Slots::strict(size_t i) const
{
    if (m_isNumber[i])
        return m_numbers[i];
    return strictRead(m_texts[i]);
}

bool Slots::readsAsNumber(size_t i) const
{
    return m_isNumber[i] || isNumericText(m_texts[i]);
}

std::optional<size_t> Slots::filledLeftOf(size_t i) const
{
    long j = m_prev[i];
    if (j < 0)
        return std::nullopt;
    return static_cast<size_t>(j);
}

std::optional<size_t> Slots::filledRightOf(size_t i) const
{
    long j = m_next[i];
    if (j >= static_cast<long>(m_texts.size()))
        return std::nullopt;
    return static_cast<size_t>(j);
}

void Slots::blank(size_t i)
{
    if (empty(i))
        return;
    m_texts[i].clear();
    m_isNumber[i] = 0;
    long before = m_prev[i];
    long after = m_next[i];
    if (after < static_cast<long>(m_texts.size()))
        m_prev[after] = before;
    if (before >= 0)
        m_next[before] = after;
}

int16_t Slots::store(size_t i, double value)
{
    if (std::isnan(value))
        return kNoRealValue;
    if (std::isinf(value))
        return kInfiniteResult;
    m_texts[i].clear();
    m_numbers[i] = value;
    m_isNumber[i] = 1;
    return 0;
}

void Slots::writeNumbersAsText()
{
    for (size_t i = 0; i < size(); ++i) {
        if (m_isNumber[i]) {
            m_texts[i] = numberText(m_numbers[i]);
            m_isNumber[i] = 0;
        }
    }
}

std::string Slots::joined() const
{
    std::string out;
    for (size_t i = 0; i < size(); ++i) {
        if (empty(i))
            continue;
        if (!out.empty())
            out += ' ';
        out += textForm(i);
    }
    return out;
}

} // namespace engine
