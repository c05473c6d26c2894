#include "engine/language.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

constexpr bool rowsInOrderOfSymbols()
{
    for (std::size_t i = 0; i < kLanguage.size(); ++i)
        if (static_cast<std::size_t>(kLanguage[i].symbol) != i)
            return false;
    return true;
}
static_assert(rowsInOrderOfSymbols(), "each symbol has its row, in the order of the symbols");

constexpr char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool isLetter(char c)
{
    return lowered(c) >= 'a' && lowered(c) <= 'z';
}

// Whether text begins with spelling, its letters in either case.
constexpr bool startsWithSpelling(std::string_view text, std::string_view spelling)
{
    if (text.size() < spelling.size())
        return false;
    for (std::size_t i = 0; i < spelling.size(); ++i)
        if (lowered(text[i]) != spelling[i])
            return false;
    return true;
}

constexpr std::size_t kNoOperator = kSymbolCount;

// The row of each one-character token, so that the evaluator's passes find "*" or "!" without
// comparing names.
constexpr std::array<std::size_t, 256> kByCharacter = [] {
    std::array<std::size_t, 256> rows{};
    rows.fill(kNoOperator);
    for (std::size_t i = 0; i < kLanguage.size(); ++i) {
        const std::string_view spelling = kLanguage[i].spelling;
        if (spelling.size() == 1) {
            rows[static_cast<unsigned char>(spelling[0])] = i;
            if (isLetter(spelling[0]))
                rows[static_cast<unsigned char>(spelling[0] - 'a' + 'A')] = i;
        }
    }
    return rows;
}();

constexpr std::size_t kLongestSpelling = [] {
    std::size_t longest = 0;
    for (const Operator &op : kLanguage)
        longest = op.spelling.size() > longest ? op.spelling.size() : longest;
    return longest;
}();

// Up to eight bytes of text in one number, the first in the lowest byte, letters lowered, so
// that a spelling is matched with one comparison. Little-endian, as the machines it is built
// for.
constexpr std::uint64_t packed(std::string_view text)
{
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < text.size() && i < 8; ++i)
        bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(lowered(text[i]))) << (8 * i);
    return bits;
}

struct PackedSpelling
{
    std::uint64_t bits = 0;
    std::uint64_t mask = 0;
    std::size_t row = kNoOperator;
};

// For each letter, the spellings that begin with it, the longest first.
constexpr std::size_t kMostPerLetter = 8;
constexpr auto kLongestFirst = [] {
    static_assert(kLongestSpelling <= 8, "a spelling is matched as one packed number");
    std::array<std::array<PackedSpelling, kMostPerLetter>, 26> rows{};
    for (std::size_t length = kLongestSpelling; length > 0; --length) {
        for (std::size_t i = 0; i < kLanguage.size(); ++i) {
            const std::string_view spelling = kLanguage[i].spelling;
            if (spelling.size() != length || !isLetter(spelling[0]))
                continue;
            auto &letter = rows[static_cast<std::size_t>(spelling[0] - 'a')];
            std::size_t at = 0;
            while (letter[at].row != kNoOperator)
                ++at; // a ninth spelling of one letter does not compile: at runs past the end
            const std::uint64_t mask =
                length == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * length)) - 1;
            letter[at] = {packed(spelling), mask, i};
        }
    }
    return rows;
}();

constexpr std::array<bool, 256> kFirstLetters = [] {
    std::array<bool, 256> first{};
    for (const Operator &op : kLanguage)
        first[static_cast<unsigned char>(op.spelling.front())] = true;
    return first;
}();

constexpr std::array<std::size_t, kSymbolCount> kInverses = [] {
    std::array<std::size_t, kSymbolCount> inverses{};
    inverses.fill(kNoOperator);
    for (std::size_t i = 0; i < kLanguage.size(); ++i) {
        const std::string_view spelling = kLanguage[i].spelling;
        for (std::size_t j = 0; j < kLanguage.size(); ++j) {
            const std::string_view other = kLanguage[j].spelling;
            if (other.size() == spelling.size() + 2 && other.starts_with(spelling) &&
                other.ends_with("-1"))
                inverses[i] = j;
        }
    }
    return inverses;
}();

} // namespace

const Operator *findOperator(std::string_view token)
{
    if (token.size() == 1) {
        const std::size_t row = kByCharacter[static_cast<unsigned char>(token[0])];
        return row == kNoOperator ? nullptr : &kLanguage[row];
    }
    // Numbers and the arithmetic signs, most tokens by far, begin with no letter.
    if (token.empty() || token.size() > kLongestSpelling || !isLetter(token[0]))
        return nullptr;
    for (const Operator &op : kLanguage)
        if (op.spelling.size() == token.size() && startsWithSpelling(token, op.spelling))
            return &op;
    return nullptr;
}

// The first eight bytes of text (fewer when it is shorter) as packed() gives them, loaded at
// once and lowered eight at a time.
std::uint64_t packedAtRunTime(std::string_view text)
{
    static_assert(std::endian::native == std::endian::little,
                  "packed() puts the first byte lowest");
    std::uint64_t bits = 0;
    std::memcpy(&bits, text.data(), text.size() < 8 ? text.size() : 8);
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHigh = 0x8080808080808080;
    const std::uint64_t low = bits & ~kHigh;
    const std::uint64_t atLeastA = low + (0x80 - 'A') * kOnes;
    const std::uint64_t beyondZ = low + (0x80 - 'Z' - 1) * kOnes;
    const std::uint64_t upper = atLeastA & ~beyondZ & ~bits & kHigh;
    return bits | (upper >> 2);
}

const Operator *spelledAtStart(std::string_view text)
{
    if (text.empty() || !isLetter(text[0]))
        return nullptr;
    const std::uint64_t bits = packedAtRunTime(text);
    for (const PackedSpelling &spelling :
         kLongestFirst[static_cast<std::size_t>(lowered(text[0]) - 'a')]) {
        if (spelling.row == kNoOperator)
            break;
        if ((bits & spelling.mask) == spelling.bits)
            return &kLanguage[spelling.row];
    }
    return nullptr;
}

bool beginsSpelling(char letter)
{
    return kFirstLetters[static_cast<unsigned char>(letter)];
}

const Operator *inverseOf(const Operator &op)
{
    const std::size_t row = kInverses[static_cast<std::size_t>(op.symbol)];
    return row == kNoOperator ? nullptr : &kLanguage[row];
}

} // namespace engine
