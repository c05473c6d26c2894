#pragma once

#include "files/datalocation.h"

#include <map>
#include <optional>
#include <string>

namespace files::fixtures {

using Variables = std::map<std::string, std::string>;

// An environment that holds these variables and no others.
inline EnvironmentLookup environmentOf(Variables variables)
{
    return [variables](const std::string &name) -> std::optional<std::string> {
        auto found = variables.find(name);
        if (found == variables.end())
            return std::nullopt;
        return found->second;
    };
}

} // namespace files::fixtures
