#include "formulas/formulastore.h"

#include "files/datafile.h"
#include "files/datalocation.h"
#include "files/filelock.h"
#include "files/filereplacement.h"
#include "formulas/storedform.h"
#include "formulas/windows1252.h"

#include <algorithm>
#include <list>
#include <memory>
#include <string_view>
#include <vector>

namespace formulas {

namespace {

using engine::FailureKind;

constexpr const char *kCrLf = "\r\n";

std::string fileName(const std::filesystem::path &file)
{
    return "\"" + files::displayPath(file) + "\"";
}

// Blanks are invisible in the editor and give no answer, so a line of them is no formula.
bool holdsText(std::string_view line)
{
    return line.find_first_not_of(" \t") != std::string_view::npos;
}

// Lines past the last slot cannot be kept. Empty ones are the usual stray blank line at the
// end of a hand-edited file and pass silently; text there is reported, once.
std::optional<engine::Failure> reportLinesPastLastSlot(const std::vector<std::string_view> &lines,
                                                       const std::filesystem::path &file,
                                                       engine::Reporter &reporter)
{
    for (std::size_t index = kStoredSlots; index < lines.size(); ++index) {
        if (!holdsText(lines[index]))
            continue;
        return engine::reportFailure(
            reporter, FailureKind::TextPastLastSlot,
            {fileName(file), std::to_string(kStoredSlots), std::to_string(index + 1)});
    }
    return std::nullopt;
}

void reportUnreadable(const std::filesystem::path &file, const std::string &reason,
                      engine::Reporter &reporter)
{
    engine::report(reporter, FailureKind::UnreadableNotReplaced, {fileName(file), reason});
}

using Slots = std::array<std::string, kSlotCount>;

// Line k of the file into slot k, as far as there are lines and slots; the others keep what
// they hold.
void decodeLinesInto(const std::vector<std::string_view> &lines, Slots &slots)
{
    for (std::size_t index = 0; index < lines.size() && index < kStoredSlots; ++index)
        slots[index + 1] = decodeWindows1252(lines[index]);
}

// The slots as the file's bytes hold them; slots past its last line are empty.
Slots slotsOf(const std::string &bytes)
{
    Slots slots;
    decodeLinesInto(files::splitLines(bytes), slots);
    return slots;
}

// One slot's texts in the form OK stores them, each made once and only when asked for: the
// merge compares up to three texts of the slot, and most of their forms are never needed.
class SlotForms
{
public:
    explicit SlotForms(const std::string &ansText) : m_ansText(ansText) {}

    // Nothing when the form is too long to be stored at all.
    const std::optional<std::string> &of(const std::string &text)
    {
        for (const auto &[made, form] : m_made)
            if (*made == text)
                return form;
        return m_made.emplace_back(&text, storedForm(text, m_ansText)).second;
    }

    // Whether a and b differ once stored: normalising alone is no change. Forms too long to
    // be made are compared by their texts.
    bool differ(const std::string &a, const std::string &b)
    {
        if (a == b)
            return false;
        const std::optional<std::string> &formA = of(a);
        const std::optional<std::string> &formB = of(b);
        return !formA || !formB || *formA != *formB;
    }

private:
    const std::string &m_ansText;
    std::list<std::pair<const std::string *, std::optional<std::string>>> m_made;
};

struct MergedSlots
{
    Slots slots;
    std::vector<int> clashes;    // changed in the file and in the editor, to different texts
    std::vector<int> unstorable; // whose stored form is too long to be built
};

// loaded is what this run last read or wrote. Every text is compared in the form OK stores it
// in, so that a slot another window's OK only normalised counts as unchanged: a slot whose
// working text differs from loaded was changed in the editor, one whose text on disk differs
// from it was changed by another save. A stop leaves the slots not reached empty.
MergedSlots mergeEdits(const Slots &loaded, const Slots &working, const Slots &onDisk,
                       const std::string &ansText, const std::atomic<bool> *stop)
{
    MergedSlots merged;
    for (int slot = 1; slot <= kStoredSlots && !files::stopAsked(stop); ++slot) {
        SlotForms forms(ansText);
        const bool edited = forms.differ(working[slot], loaded[slot]);
        const std::string &kept = edited ? working[slot] : onDisk[slot];
        if (const std::optional<std::string> &form = forms.of(kept))
            merged.slots[slot] = *form;
        else
            merged.unstorable.push_back(slot);
        if (edited && forms.differ(onDisk[slot], loaded[slot]) &&
            forms.differ(onDisk[slot], working[slot]))
            merged.clashes.push_back(slot);
    }
    return merged;
}

// Slot numbers as the user reads a list of them: "2 to 36, 40".
std::string slotList(const std::vector<int> &slots)
{
    std::string text;
    for (std::size_t first = 0; first < slots.size();) {
        std::size_t last = first;
        while (last + 1 < slots.size() && slots[last + 1] == slots[last] + 1)
            ++last;
        text += (text.empty() ? "" : ", ") + std::to_string(slots[first]);
        if (last > first)
            text += (last == first + 1 ? ", " : " to ") + std::to_string(slots[last]);
        first = last + 1;
    }
    return text;
}

void reportClashes(const std::vector<int> &clashes, const std::filesystem::path &file,
                   engine::Reporter &reporter)
{
    if (clashes.empty())
        return;
    std::string numbers;
    for (int slot : clashes)
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(slot);
    engine::report(reporter,
                   clashes.size() == 1 ? FailureKind::FormulaChangedElsewhere
                                       : FailureKind::FormulasChangedElsewhere,
                   {numbers, fileName(file)});
}

std::string withThousands(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

bool holdsLineBreak(const std::string &slot)
{
    return slot.find_first_of("\r\n") != std::string::npos;
}

} // namespace

FormulaStore::FormulaStore(std::filesystem::path file,
                           std::optional<std::filesystem::path> earlierCopy)
    : m_file(std::move(file)), m_earlierCopy(std::move(earlierCopy))
{}

std::filesystem::path FormulaStore::fileToLoad() const
{
    if (m_earlierCopy && !files::dataFileExists(m_file))
        return *m_earlierCopy;
    return m_file;
}

std::vector<engine::Failure> FormulaStore::load(engine::Reporter &reporter)
{
    std::vector<engine::Failure> failures;
    const std::filesystem::path source = fileToLoad();
    files::FileContents contents = files::readDataFile(source);
    if (contents.status != files::FileContents::Status::Read) {
        failures.push_back(engine::reportFailure(reporter, FailureKind::NotLoaded,
                                                 {fileName(source), contents.reason}));
        return failures;
    }
    if (std::optional<engine::Failure> leftOut = fillSlots(contents.bytes, source, reporter))
        failures.push_back(std::move(*leftOut));
    return failures;
}

bool FormulaStore::LoadFormula(engine::Reporter &reporter)
{
    for (const engine::Failure &failure : load(reporter)) {
        if (failure.kind == FailureKind::NotLoaded)
            return false;
    }
    return true;
}

std::optional<engine::Failure> FormulaStore::fillSlots(const std::string &bytes,
                                                       const std::filesystem::path &source,
                                                       engine::Reporter &reporter)
{
    const std::vector<std::string_view> lines = files::splitLines(bytes);
    decodeLinesInto(lines, FormulaSlots);
    return reportLinesPastLastSlot(lines, source, reporter);
}

bool FormulaStore::SaveFormula(engine::Reporter &reporter) const
{
    files::FileContents current;
    const std::unique_ptr<files::FileReplacement> save = beginSave(current, reporter);
    return save && fitsFile(FormulaSlots, {}, reporter) &&
           finishSave(*save, FormulaSlots, reporter);
}

bool FormulaStore::saveEdited(const Slots &working, const std::string &ansText,
                              engine::Reporter &reporter, const std::atomic<bool> *stop)
{
    files::prepareDataFolder(m_file);
    files::FileContents current;
    const std::unique_ptr<files::FileReplacement> save = beginSave(current, reporter, stop);
    if (!save)
        return false;
    // A file that is not there holds no one else's work: the store's own slots stand for it.
    const Slots onDisk =
        current.status == files::FileContents::Status::Read ? slotsOf(current.bytes) : FormulaSlots;
    const MergedSlots merged = mergeEdits(FormulaSlots, working, onDisk, ansText, stop);
    // The last moment to stop: from here the file is written.
    if (files::stopAsked(stop))
        return false;
    if (!fitsFile(merged.slots, merged.unstorable, reporter) ||
        !finishSave(*save, merged.slots, reporter))
        return false;
    FormulaSlots = merged.slots;
    reportClashes(merged.clashes, m_file, reporter);
    return true;
}

// The folder locked and the file (or, while it is missing, its earlier copy) read again, or
// nothing (the user told) when the save cannot go on: a file that is there but cannot be read
// is never replaced.
std::unique_ptr<files::FileReplacement> FormulaStore::beginSave(files::FileContents &current,
                                                                engine::Reporter &reporter,
                                                                const std::atomic<bool> *stop) const
{
    std::string reason;
    std::unique_ptr<files::FileReplacement> save =
        files::FileReplacement::begin(m_file, reason, stop);
    if (!save) {
        if (!files::stopAsked(stop))
            reportSaveFailure(reason, reporter);
        return nullptr;
    }
    current = save->readCurrent();
    std::filesystem::path source = m_file;
    // The first save shadows the earlier copy for good, so it counts as the file being replaced.
    if (current.status == files::FileContents::Status::Missing && m_earlierCopy) {
        source = *m_earlierCopy;
        current = files::readDataFile(source);
    }
    if (current.status == files::FileContents::Status::Unreadable) {
        reportUnreadable(source, current.reason, reporter);
        return nullptr;
    }
    return save;
}

bool FormulaStore::finishSave(files::FileReplacement &save, const Slots &slots,
                              engine::Reporter &reporter) const
{
    std::string bytes;
    if (!encodeSlots(slots, bytes, reporter))
        return false;
    std::string reason;
    if (!save.replace(bytes, reason)) {
        reportSaveFailure(reason, reporter);
        return false;
    }
    return true;
}

void FormulaStore::reportSaveFailure(const std::string &reason, engine::Reporter &reporter) const
{
    engine::report(reporter, FailureKind::NotSaved, {fileName(m_file), reason});
}

// Nothing is written that the next start could not read back: the file keeps to the size rule
// its reader has. The slots named are those past the length at which every formula fits; when
// the file is too large at least one is, and shortening them all always makes it fit.
bool FormulaStore::fitsFile(const Slots &slots, const std::vector<int> &unstorable,
                            engine::Reporter &reporter) const
{
    std::uint64_t size = 0;
    std::vector<int> tooLong;
    for (int slot = 1; slot <= kStoredSlots; ++slot) {
        const bool stored =
            std::find(unstorable.begin(), unstorable.end(), slot) == unstorable.end();
        const std::uint64_t length = stored ? lineLength(slots[slot]) : files::kLargestDataFile + 1;
        size += length + 2;
        if (length > kLongestSureFormula)
            tooLong.push_back(slot);
    }
    if (files::fitsDataFile(size))
        return true;
    engine::report(reporter, FailureKind::FormulasTooLongToSave,
                   {slotList(tooLong), fileName(m_file),
                    std::to_string(files::kLargestDataFile >> 20),
                    withThousands(kLongestSureFormula)});
    return false;
}

// Nothing is written when one slot cannot be: a file that silently lost or changed a
// formula would be worse than keeping the old one.
bool FormulaStore::encodeSlots(const Slots &slots, std::string &bytes,
                               engine::Reporter &reporter) const
{
    for (int slot = 1; slot <= kStoredSlots; ++slot) {
        if (holdsLineBreak(slots[slot])) {
            engine::report(reporter, FailureKind::SlotHoldsLineBreak,
                           {std::to_string(slot), fileName(m_file)});
            return false;
        }
        const Windows1252Bytes line = encodeWindows1252(slots[slot]);
        if (!line.refusal.empty()) {
            engine::report(reporter, FailureKind::SlotOutsideCodePage,
                           {std::to_string(slot), fileName(m_file), line.refusal});
            return false;
        }
        bytes += line.bytes;
        bytes += kCrLf;
    }
    return true;
}

std::string earlierCopyNotice(const FormulaStore &store)
{
    const std::filesystem::path source = store.fileToLoad();
    if (source == store.file())
        return {};
    return engine::errorMessage(FailureKind::ReadFromEarlierCopy,
                                {fileName(source), fileName(store.file())});
}

bool isSlotNumber(int number)
{
    return number >= 0 && number < kSlotCount;
}

} // namespace formulas
