#pragma once

#include "calculator/calculator.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char *kVersion = "1.05";

// One run of the console calculator: formulas go in one after another, as if typed into the
// main window's formula box, and each answer becomes the next Ans.
class Session
{
public:
    explicit Session(engine::Reporter &reporter);

    // Loads the stored formulas from file, or from the default data file when it exists.
    // Returns the usage error for a file that was named but cannot be read.
    std::optional<std::string> loadFormulas(const std::optional<std::filesystem::path> &file);

    // Each returns true when every formula gave an answer.
    bool runArguments(const std::vector<std::string> &formulas);
    bool runInput();

private:
    bool enter(const std::string &formula);
    bool runTerminal();
    bool runPipe();

    calculator::Calculator m_calculator;
    bool m_flushEachLine = false;
};
