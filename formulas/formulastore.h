#pragma once

#include "engine/errorcatalogue.h"
#include "engine/reporter.h"
#include "files/datafile.h"
#include "files/datalocation.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {
class FileReplacement;
} // namespace files

namespace formulas {

inline constexpr int kSlotCount = 101; // slot 0 exists but is never used
inline constexpr int kStoredSlots = 100;
// A formula of up to this many characters always fits: 100 lines of it, each with its line
// end, stay within the data file's size limit.
inline constexpr std::uint64_t kLongestSureFormula = files::kLargestDataFile / kStoredSlots - 2;

// The user's numbered formulas in X, Y and Z, and the data file that keeps them.
class FormulaStore
{
public:
    // file: where the formulas are saved. earlierCopy: a data file to start from while file
    // does not exist (the one beside a program whose folder the user may not write).
    // Without a file the formulas are kept in memory only, and a save fails.
    explicit FormulaStore(std::filesystem::path file = {},
                          std::optional<std::filesystem::path> earlierCopy = std::nullopt);

    const std::filesystem::path &file() const { return m_file; }
    // What LoadFormula reads: the data file or, while it does not exist, the earlier copy.
    std::filesystem::path fileToLoad() const;

    // Fills slots 1 on from fileToLoad(). Each failure is told to the user and given back:
    // NotLoaded when the file could not be read, TextPastLastSlot when lines were left out.
    std::vector<engine::Failure> load(engine::Reporter &reporter);
    // The same; false when the file could not be read.
    bool LoadFormula(engine::Reporter &reporter);

    // Writes slots 1 to 100 to the data file; the old file stays whole until the new one is.
    // A data file that is there but cannot be read is never replaced, and none is written
    // that the next start could not read (past kLargestDataFile). On failure the user is told
    // and false returned.
    bool SaveFormula(engine::Reporter &reporter) const;

    // The formula editor's OK, given its working texts and the Ans text that normalising
    // needs. Under the save's lock the file is read again and merged by slot: the slots the
    // editor changed are its own, every other slot takes what the file holds now, so a save
    // by another window since is kept. Texts are compared as they would be stored, so a slot
    // that a save only normalised is unchanged. Every slot is then normalised and written,
    // and the store holds what was written. Slots changed both in the file and in the editor
    // keep the editor's text, and the user is told which. When the normalised slots would
    // make the file larger than its reader takes, the slots too long are named and nothing is
    // saved. On failure the user is told, nothing is written, the store is unchanged and
    // false returned. A stop set meanwhile (from another thread) ends the save before it
    // writes, untold: false, nothing written.
    bool saveEdited(const std::array<std::string, kSlotCount> &working, const std::string &ansText,
                    engine::Reporter &reporter, const std::atomic<bool> *stop = nullptr);

    std::array<std::string, kSlotCount> FormulaSlots;

private:
    using Slots = std::array<std::string, kSlotCount>;

    std::optional<engine::Failure> fillSlots(const std::string &bytes,
                                             const std::filesystem::path &source,
                                             engine::Reporter &reporter);
    bool fitsFile(const Slots &slots, const std::vector<int> &unstorable,
                  engine::Reporter &reporter) const;
    bool encodeSlots(const Slots &slots, std::string &bytes, engine::Reporter &reporter) const;
    std::unique_ptr<files::FileReplacement>
    beginSave(files::FileContents &current, engine::Reporter &reporter,
              const std::atomic<bool> *stop = nullptr) const;
    bool finishSave(files::FileReplacement &save, const Slots &slots,
                    engine::Reporter &reporter) const;
    void reportSaveFailure(const std::string &reason, engine::Reporter &reporter) const;

    std::filesystem::path m_file;
    std::optional<std::filesystem::path> m_earlierCopy;
};

// What the user is told once at start-up when the formulas were loaded from the store's
// earlier copy: where they are saved from now on. Empty when they came from the data file.
std::string earlierCopyNotice(const FormulaStore &store);

// Slot numbers a call may name: 0 (always empty) to 100.
bool isSlotNumber(int number);

} // namespace formulas
