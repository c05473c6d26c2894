/*
 * Holds the help texts as compile-time tables, one per page, and turns a page number into the
 * lines to show. The number picks a table, and its entries are copied in order into a string list.
 * Two pieces of page 1 are not in its table: the version line, put in front, and the digits of pi,
 * appended to their line while copying, so both follow the constants they come from.
 */
#include "windows/helppages.h"

#include "engine/normaliser.h"

#include <array>
#include <span>
#include <string_view>

namespace dialogs {
namespace {

// The page texts are shown exactly as written here, trailing blanks included: several lines
// are padded to line up in a fixed-pitch font.
// Line 1, the version line, is put in front by helpPageLines.
constexpr std::string_view kPiLineStart = " PI : Pi = ";

// The size is written out, so it must change with the entries: too many fail to compile, while too
// few leave empty entries at the end, which would show as blank lines.
constexpr std::array<std::string_view, 31> kPage1AfterVersion = {
    "       ",
    " Type the formula directly in the Textbox ",
    " Press Enter to calculate                  ",
    " If no error in formula then the answer  ",
    " will be shown in the secend textbox    ",
    "                                       ",
    "Supported Symbols                     ",
    " ( ): brackets                        ",
    " + : plus     2 + 3                   ",
    " - : minus    2 - 3                   ",
    " * : multiply 2 * 3                   ",
    " / : divide   2 / 3                   ",
    " ^ : 3 ^ 4 = 3 * 3 * 3 * 3            ",
    " sin : Sine    sin 30                 ",
    " cos : Cosine  cos 30                 ",
    " tan : Tangent tan 30                 ",
    " sin-1: sin-1 1",
    " cos-1: cos-1 1",
    " tan-1: tan-1 1",
    " log: Logarithm log 100 = 2",
    " sqrt: Square root  sqrt 9 = 3        ",
    " nCr: 4C3 = 4! / ( 3! * 1!) = 4",
    " !: 3! = 3 * 2 * 1",
    "Constants:                            ",
    kPiLineStart, // followed by the engine's own digits of pi

    " ANS: Replace the previous answer in to the formula",
    "Priority:                             ",
    " 1: ()                                ",
    " 2: Sqrt Sin Cos Tan Log Sin-1 Cos-1 Tan-1 nCr ! sec csc cot",
    " 3: * /",
    " 4: + -",
};

constexpr std::array<std::string_view, 10> kPage2 = {
    " secX : 1/ cos X",
    " cscX : 1/ sin X",
    " cotX : 1/ tan X",
    "",
    "",
    " For further use:",
    " eg sqrt Log 40",
    " Please type sqrt ( Log 40 ) to proceed functional",
    " ErrorCode",
    " Please type the number below",
};

constexpr std::array<std::string_view, 8> kPage3 = {
    " To write Formulas",
    " Type the formula in the Formula form",
    " In this version, there are totally 3 variables useable",
    " X, Y, Z",
    " For example,",
    " A formula at #1 : ( -Y + sqrt ( Y ^ 2 - 4 * X * Z ) ) / ( 2 * X * Z )",
    " Can be called out by typing f(1,X,Y,Z) at any formula box",
    " Substitute the X, Y, Z with values",
};

constexpr std::array<std::string_view, 2> kPage4 = {
    " Help list:",
    " Kestrin: Pointed out several bugs",
};

constexpr std::array<std::string_view, 9> kPage5 = {
    " Debug/Upgrade list:",
    " v1.02",
    " (1 - - 1) / (1 + - 1) is acceptable",
    " v1.03",
    " Error when f(1,-3,-4,-4) negative unknown(fixed)",
    " v1.04",
    " CSC, COT, SEC, ANS is now avaliable",
    " v1.05",
    " fix some little bugs",
};

// Two entries share a source line here; they still show as separate lines, read left to right,
// then down.
constexpr std::array<std::string_view, 6> kPage6 = {
    " Version History",  " Some time in 2004: Webpage Version",
    " 2005/1/14: v1.02", " 2005/1/20: v1.03",
    " 2005/1/29: v1.04", " 2005/3/7: v1.05",
};

// The span only points into the tables, which last as long as the program, so it stays valid after
// the return.
std::span<const std::string_view> pageTable(int page)
{
    switch (page) {
    case 1:
        return kPage1AfterVersion;
    case 2:
        return kPage2;
    case 3:
        return kPage3;
    case 4:
        return kPage4;
    case 5:
        return kPage5;
    case 6:
        return kPage6;
    // A number such as 0 or 7 gets an empty span, so the caller's loop adds nothing.
    default:
        return {};
    }
}

} // namespace

QStringList helpPageLines(int page)
{
    QStringList lines;
    if (page == 1)
        lines << QStringLiteral(" Help Version ") + QLatin1String(kHelpVersion);
    // For page 1 the list ends up with 32 lines: the version line and the 31 of the table.
    for (std::string_view line : pageTable(page)) {
        // The length is passed because a string_view need not end in a null. Each byte becomes one
        // character, so text outside Latin-1 would come out garbled.
        QString text = QString::fromLatin1(line.data(), qsizetype(line.size()));
        // The line is found by its text, not its position, so entries can be moved or added around
        // it.
        if (line == kPiLineStart)
            text +=
                QString::fromLatin1(engine::kPiDigits.data(), qsizetype(engine::kPiDigits.size()));
        lines << text;
    }
    return lines;
}

} // namespace dialogs
