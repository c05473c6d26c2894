#include "engine/run.h"

namespace engine {

FailureKind Run::fail(FailureKind kind, std::span<const std::string_view> arguments)
{
    std::string message = errorMessage(kind, arguments);
    if (message.empty())
        return kind;
    showMessage(m_reporter, kind, message);
    m_failures.push_back(
        {kind, std::move(message), std::vector<std::string>(arguments.begin(), arguments.end())});
    return kind;
}

} // namespace engine
