#include "formulas/formulastore.h"

#include "engine/driver.h"
#include "engine/textreplace.h"
#include "formulas/datafile.h"
#include "formulas/windows1252.h"

#include <string_view>
#include <system_error>
#include <vector>

namespace formulas {

namespace {

constexpr const char *kCrLf = "\r\n";

std::string fileName(const std::filesystem::path &file)
{
    return "\"" + displayPath(file) + "\"";
}

// Blanks are invisible in the editor and give no answer, so a line of them is no formula.
bool holdsText(std::string_view line)
{
    return line.find_first_not_of(" \t") != std::string_view::npos;
}

// Lines past the last slot cannot be kept. Empty ones are the usual stray blank line at the
// end of a hand-edited file and pass silently; text there is reported, once.
void reportLinesPastLastSlot(const std::vector<std::string_view> &lines,
                             const std::filesystem::path &file, engine::Reporter &reporter)
{
    for (std::size_t index = kStoredSlots; index < lines.size(); ++index) {
        if (!holdsText(lines[index]))
            continue;
        reporter.show(fileName(file) + " has text after its line " + std::to_string(kStoredSlots) +
                          " (first on line " + std::to_string(index + 1) + "). Only lines 1 to " +
                          std::to_string(kStoredSlots) +
                          " were loaded; the rest will not be kept when the formulas are "
                          "next saved.",
                      true);
        return;
    }
}

std::string whyNotStorable(const std::string &slot)
{
    if (slot.find_first_of("\r\n") != std::string::npos)
        return "it holds a line break, and every formula must stay on one line of the file";
    return {};
}

} // namespace

FormulaStore::FormulaStore(std::filesystem::path file) : m_file(std::move(file)) {}

bool FormulaStore::LoadFormula(engine::Reporter &reporter)
{
    std::string reason;
    const std::optional<std::string> bytes = readWholeFile(m_file, reason);
    if (!bytes) {
        reporter.show("The stored formulas could not be loaded from " + fileName(m_file) + ": " +
                          reason + ".",
                      false);
        return false;
    }
    fillSlots(*bytes, reporter);
    return true;
}

void FormulaStore::fillSlots(const std::string &bytes, engine::Reporter &reporter)
{
    const std::vector<std::string_view> lines = splitLines(bytes);
    for (std::size_t index = 0; index < lines.size() && index < kStoredSlots; ++index)
        FormulaSlots[index + 1] = decodeWindows1252(lines[index]);
    reportLinesPastLastSlot(lines, m_file, reporter);
}

bool FormulaStore::SaveFormula(engine::Reporter &reporter) const
{
    std::string bytes;
    if (!encodeSlots(bytes, reporter))
        return false;
    std::string reason;
    if (!replaceWholeFile(m_file, bytes, reason)) {
        reporter.show("The stored formulas could not be saved to " + fileName(m_file) + ": " +
                          reason + ". The file was left as it was.",
                      false);
        return false;
    }
    return true;
}

// Nothing is written when one slot cannot be: a file that silently lost or changed a
// formula would be worse than keeping the old one.
bool FormulaStore::encodeSlots(std::string &bytes, engine::Reporter &reporter) const
{
    for (int slot = 1; slot <= kStoredSlots; ++slot) {
        std::string why = whyNotStorable(FormulaSlots[slot]);
        Windows1252Bytes line;
        if (why.empty()) {
            line = encodeWindows1252(FormulaSlots[slot]);
            if (!line.refusal.empty())
                why = "it holds " + line.refusal +
                      ", which the file's code page (Windows-1252) cannot hold";
        }
        if (!why.empty()) {
            reporter.show("The stored formulas were not saved: formula " + std::to_string(slot) +
                              " cannot be stored in " + fileName(m_file) + " because " + why +
                              ". The file was left as it was.",
                          false);
            return false;
        }
        bytes += line.bytes;
        bytes += kCrLf;
    }
    return true;
}

std::string FormulaStore::GetFormula(int16_t forno, int16_t X, int16_t Y, int16_t Z,
                                     engine::Engine &engine) const
{
    // The call stage refuses such numbers itself; this keeps any other caller in bounds too.
    if (!isSlotNumber(forno)) {
        engine.reporter.show(noSuchFormulaMessage(std::to_string(forno)), false);
        return {};
    }
    const std::string &stored = FormulaSlots[static_cast<std::size_t>(forno)];
    if (stored.empty())
        return "0";
    std::string text = engine::upperCase(stored);
    text = engine::replaceAll(text, "X", std::to_string(X));
    text = engine::replaceAll(text, "Y", std::to_string(Y));
    text = engine::replaceAll(text, "Z", std::to_string(Z));
    return engine::Continous3(engine, text);
}

bool dataFileExists(const std::filesystem::path &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::filesystem::path dataFilePath(const std::filesystem::path &programFolder)
{
    return programFolder / kDataFileName;
}

bool isSlotNumber(int number)
{
    return number >= 0 && number < kSlotCount;
}

std::string noSuchFormulaMessage(const std::string &written)
{
    return "Error @ f(): there is no stored formula " + written +
           ". Stored formulas are numbered 1 to " + std::to_string(kStoredSlots) + ".";
}

} // namespace formulas
