/*
 * Turns a formula's text into the form that is saved, measuring texts in characters rather than
 * UTF-8 bytes. A lower bound is counted first, so an expansion that cannot fit the data file is
 * refused before Expand builds it.
 */
#include "formulas/storedform.h"

#include "engine/normaliser.h"
#include "engine/numbertext.h"
#include "engine/textreplace.h"
#include "files/datafile.h"

namespace formulas {

namespace {

bool startsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// Characters that normalising keeps: all but blanks and commas.
std::uint64_t keptCharacters(std::string_view utf8)
{
    std::uint64_t count = 0;
    for (const char byte : utf8)
        count += startsCharacter(byte) && byte != ' ' && byte != ',';
    return count;
}

std::uint64_t occurrences(std::string_view text, std::string_view find)
{
    // find must not be empty, or the search would never move on; matches do not overlap.
    std::uint64_t count = 0;
    for (std::size_t at = text.find(find); at != std::string_view::npos;
         at = text.find(find, at + find.size()))
        ++count;
    return count;
}

} // namespace

std::uint64_t leastStoredLength(std::string_view text, std::string_view ansText)
{
    // As normalising writes the answer out: without a sign after its exponent letter.
    const std::string answer = engine::withoutExponentSign(std::string(ansText));
    const std::uint64_t answers = occurrences(text, "ans");
    const std::uint64_t pis = occurrences(text, "pi");
    // Each "ans" has put 3 into the kept count, so the subtraction cannot go below zero. With the
    // answer 1.25, "ans + 1" gives 5 - 3 + 4 = 6.
    return keptCharacters(text) - answers * 3 + answers * keptCharacters(answer) +
           pis * (engine::kPiDigits.size() - 2);
}

std::optional<std::string> storedForm(const std::string &text, const std::string &ansText)
{
    if (!fitsDataFile(leastStoredLength(text, ansText)))
        return std::nullopt;
    return engine::replaceUntilStable(engine::Expand(text, ansText), "  ", " ");
}

std::uint64_t lineLength(std::string_view utf8)
{
    std::uint64_t count = 0;
    for (const char byte : utf8)
        count += startsCharacter(byte);
    return count;
}

} // namespace formulas
