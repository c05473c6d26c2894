#pragma once

#include <cstddef>
#include <string>

// piece written times over, for long formulas and files.
inline std::string repeated(const std::string &piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}
