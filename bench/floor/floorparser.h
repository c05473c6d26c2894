/*
 * Works a formula out while reading it once from left to right, building no tree. Each level of
 * precedence calls the next tighter one, from sum() down to primary(), which goes back to sum()
 * inside brackets. They share the reading position and a failure flag; a failure does not stop the
 * descent, so the value counts only after answer() has checked both.
 */
#pragma once

#include "engine/numbertext.h"
#include "engine/operatormath.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

// The floor the engine is measured against: a plain recursive-descent evaluator of the
// typical formulas, with the same double arithmetic and the same 15-digit output, and nothing
// else (no signs folded, no messages, no rounding between steps). Not a calculator.
class FloorParser
{
public:
    // The answer text, or nothing when the formula is not one it reads.
    static std::optional<std::string> answer(std::string_view formula)
    {
        FloorParser parser(formula);
        const double value = parser.sum();
        // Text left over also means no answer: "2)" stops at the bracket.
        if (parser.m_failed || parser.m_at != formula.size())
            return std::nullopt;
        return engine::numberText(value);
    }

private:
    explicit FloorParser(std::string_view text) : m_text(text) {}

    char peek()
    {
        while (m_at < m_text.size() && m_text[m_at] == ' ')
            ++m_at;
        return m_at < m_text.size() ? m_text[m_at] : '\0';
    }

    // Moves past leading spaces even when the word does not match; the word itself is consumed
    // only whole.
    bool take(std::string_view word)
    {
        peek();
        if (m_text.substr(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }

    double sum()
    {
        double value = product();
        for (char c = peek(); c == '+' || c == '-'; c = peek()) {
            ++m_at;
            // Folding into value groups from the left: 8-3-2 is 5, then 3.
            value = c == '+' ? value + product() : value - product();
        }
        return value;
    }

    double product()
    {
        double value = power();
        for (char c = peek(); c == '*' || c == '/'; c = peek()) {
            ++m_at;
            value = c == '*' ? value * power() : value / power();
        }
        return value;
    }

    double power()
    {
        const double base = prefixed();
        // Recursing on the right side groups from the right: 2^3^2 is 2^9 = 512.
        if (take("^"))
            return std::pow(base, power());
        if (take("c")) {
            const double r = power();
            return engine::factorial(base) / engine::factorial(r) / engine::factorial(base - r);
        }
        return base;
    }

    double prefixed()
    {
        if (take("-"))
            return -prefixed();
        // The argument is a whole power(), so sin(3)^2 takes the sine of 9.
        if (take("sin"))
            return std::sin(power() * engine::kDegree);
        if (take("cos"))
            return std::cos(power() * engine::kCosineDegree);
        if (take("tan"))
            return std::tan(power() * engine::kDegree);
        if (take("sqrt"))
            return std::sqrt(power());
        if (take("log"))
            return std::log(power()) / std::log(10.0);
        double value = primary();
        if (take("!"))
            value = engine::factorial(value);
        return value;
    }

    double primary()
    {
        if (take("(")) {
            const double value = sum();
            m_failed |= !take(")");
            return value;
        }
        double value = 0;
        // Fixed format reads no exponent, so "2e3" stops at the e. Where no number starts, end
        // stays put and the flag is set.
        auto [end, error] = std::from_chars(m_text.data() + m_at, m_text.data() + m_text.size(),
                                            value, std::chars_format::fixed);
        m_failed |= error != std::errc();
        m_at = static_cast<std::size_t>(end - m_text.data());
        return value;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_failed = false;
};
