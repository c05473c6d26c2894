#include "engine/normaliser.h"

#include "engine/language.h"
#include "engine/numbertext.h"
#include "engine/textreplace.h"

#include <deque>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// The replacements that set the tokens apart, made once from the spellings of the language.
// A one-letter spelling ("c") is set apart first, which splits every name holding that letter
// (cos, cot, sec, csc); every other spelling and the brackets are then set apart in one pass,
// the names holding the letter are put back together from their pieces in the order of the
// table, and an inverse typed as one word ('sin-1'), which the spacing of "-" has split, is
// joined again.
class Spacing
{
public:
    Spacing()
    {
        for (const Operator &op : kLanguage)
            if (op.spelling.size() == 1 && isLetter(op.spelling[0]))
                m_letters.push_back(add(std::string(op.spelling), spaced(op.spelling)));
        for (std::string_view bracket : {"(", ")"})
            m_apart.push_back(add(std::string(bracket), spaced(bracket)));
        for (const Operator &op : kLanguage) {
            if (isInverse(op) || (op.spelling.size() == 1 && isLetter(op.spelling[0])))
                continue;
            const std::string pieces = piecesOf(op.spelling);
            if (pieces == op.spelling)
                m_apart.push_back(add(std::string(op.spelling), spaced(op.spelling)));
            else
                m_rebuilt.push_back(add(pieces, spaced(op.spelling)));
            if (const Operator *inverse = inverseOf(op))
                m_inverses.push_back(
                    add(std::string(op.spelling) + "  - 1", spaced(inverse->spelling)));
        }
    }

    void apply(std::string &text) const
    {
        for (const Replacement &letter : m_letters)
            replaceIn(text, letter.find, letter.by);
        replaceEachIn(text, m_apart);
        if (!m_letters.empty() && text.find(m_letters.front().find) != std::string::npos)
            for (const Replacement &name : m_rebuilt)
                replaceIn(text, name.find, name.by);
        replaceIn(text, "f ( ", " f( ");
        replaceIn(text, ",", " ");
        for (const Replacement &inverse : m_inverses)
            replaceIn(text, inverse.find, inverse.by);
    }

private:
    static bool isLetter(char c) { return c >= 'a' && c <= 'z'; }

    static bool isInverse(const Operator &op)
    {
        for (const Operator &other : kLanguage)
            if (inverseOf(other) == &op)
                return true;
        return false;
    }

    static std::string spaced(std::string_view spelling)
    {
        return " " + std::string(spelling) + " ";
    }

    // What setting the one-letter spellings apart leaves of a name, without its outer spaces:
    // "cos" -> "c os", "csc" -> "c s c".
    std::string piecesOf(std::string_view name) const
    {
        std::string text(name);
        for (const Replacement &letter : m_letters)
            replaceIn(text, letter.find, letter.by);
        const size_t first = text.find_first_not_of(' ');
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    Replacement add(std::string find, std::string by)
    {
        return {m_texts.emplace_back(std::move(find)), m_texts.emplace_back(std::move(by))};
    }

    std::deque<std::string> m_texts; // what the replacements below point into
    std::vector<Replacement> m_letters;
    std::vector<Replacement> m_apart;
    std::vector<Replacement> m_rebuilt;
    std::vector<Replacement> m_inverses;
};

const Spacing &spacing()
{
    static const Spacing rules;
    return rules;
}

} // namespace

std::string Expand(std::string Formu, const std::string &AnsText)
{
    // An answer in exponent form goes in without a sign after its E, so that the spacing of
    // signs below cannot split it: 1.5E+20 as 1.5E20, 1E-05 as 0.00001.
    replaceIn(Formu, "ans", withoutExponentSign(AnsText));
    replaceIn(Formu, "pi", kPiDigits);
    spacing().apply(Formu);
    return Formu;
}

} // namespace engine
