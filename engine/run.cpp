/*
 * Reports a failure and hands back its kind, which converts implicitly to a Result.
 */
#include "engine/run.h"

namespace engine {

FailureKind Run::fail(FailureKind kind, std::span<const std::string_view> arguments)
{
    Failure failure = reportFailure(m_reporter, kind, arguments);
    // A failure with an empty message leaves no record.
    if (!failure.message.empty())
        m_failures.push_back(std::move(failure));
    return kind;
}

} // namespace engine
