#pragma once

#include <optional>
#include <string>
#include <string_view>

// FROM:TO of --points; FROM is less than TO.
struct PointsRange
{
    double from = -10;
    double to = 10;
};

// The range, or nothing with why in error (a usage error).
std::optional<PointsRange> parsePointsRange(std::string_view text, std::string &error);
