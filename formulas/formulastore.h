#pragma once

#include "engine/engine.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace formulas {

inline constexpr const char *kDataFileName = "Quorvane-Formula.dat";
inline constexpr int kSlotCount = 101; // slot 0 exists but is never used
inline constexpr int kStoredSlots = 100;

// The user's numbered formulas in X, Y and Z, and the data file that keeps them.
class FormulaStore
{
public:
    explicit FormulaStore(std::filesystem::path file);

    const std::filesystem::path &file() const { return m_file; }

    // Fills slots 1 on from the data file. On failure the user is told and false returned.
    bool LoadFormula(engine::Reporter &reporter);

    // Writes slots 1 to 100 to the data file; the old file stays whole until the new one is.
    // On failure the user is told and false returned.
    bool SaveFormula(engine::Reporter &reporter) const;

    // Works out stored formula forno with X, Y and Z put in; "0" for an empty slot.
    std::string GetFormula(int16_t forno, int16_t X, int16_t Y, int16_t Z,
                           engine::Engine &engine) const;

    std::array<std::string, kSlotCount> FormulaSlots;

private:
    void fillSlots(const std::string &bytes, engine::Reporter &reporter);
    bool encodeSlots(std::string &bytes, engine::Reporter &reporter) const;

    std::filesystem::path m_file;
};

// True when path names a plain file (not a folder).
bool dataFileExists(const std::filesystem::path &path);

// The data file in the program's own folder.
std::filesystem::path dataFilePath(const std::filesystem::path &programFolder);

// Slot numbers a call may name: 0 (always empty) to 100.
bool isSlotNumber(int number);

// What the user is told about a call of a slot that does not exist; written is the number as
// the call gave it.
std::string noSuchFormulaMessage(const std::string &written);

} // namespace formulas
