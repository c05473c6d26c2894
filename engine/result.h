#pragma once

#include "engine/errorcatalogue.h"

#include <string>
#include <utility>

namespace engine {

// What a stage gives: its text, or the kind of failure that left it without one. Whoever finds
// a failure reports it at once, so the user has been told already.
class Result
{
public:
    Result(std::string text) : m_text(std::move(text)) {}
    Result(FailureKind failure) : m_failed(true), m_failure(failure) {}

    bool ok() const { return !m_failed; }
    const std::string &text() const { return m_text; }
    std::string &&takeText() { return std::move(m_text); }
    // Meant only when !ok().
    FailureKind failure() const { return m_failure; }
    // The answer the user sees: the text, or the empty text when there is none.
    std::string answer() && { return std::move(m_text); }

private:
    std::string m_text;
    bool m_failed = false;
    FailureKind m_failure = FailureKind::NothingToWorkOut;
};

} // namespace engine
