#pragma once

#include "engine/errorcatalogue.h"

#include <string>
#include <utility>

namespace engine {

// Why a stage gave no text. Except for Nothing, the user has been told already: whoever finds
// an error reports it at once.
enum class Stop {
    Nothing,          // nothing was left to work out
    FormatRefused,    // the format check refused a token
    CallFailed,       // a stored-formula call was malformed or its run was stopped
    NoClosingBracket, // a "(" without a ")" after it
    Calculation,      // a calculation error of the catalogue
    DividedByZero,    // "/ 0 Error" in this stretch
    Aborted,          // a division by zero earlier in this run
};

struct Failure
{
    Stop stop;
    CalcError error = CalcError::UnreadableOperand; // meant only with Stop::Calculation
};

// What a stage gives: its text, or why there is none.
class Result
{
public:
    Result(std::string text) : m_text(std::move(text)) {}
    Result(Failure failure) : m_failed(true), m_failure(failure) {}
    Result(Stop stop) : Result(Failure{stop}) {}

    bool ok() const { return !m_failed; }
    const std::string &text() const { return m_text; }
    std::string &&takeText() { return std::move(m_text); }
    Failure failure() const { return m_failure; }
    // The answer the user sees: the text, or the empty text when there is none.
    std::string answer() && { return std::move(m_text); }

private:
    std::string m_text;
    bool m_failed = false;
    Failure m_failure{Stop::Nothing};
};

} // namespace engine
