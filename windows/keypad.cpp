/*
 * Builds the keypad's buttons from one constant table and hands the same table to callers. A key's
 * position in the table is also its button's id in the group and the number in its object name, so
 * an id from the group leads straight back to the key's action and text through keys(). Nothing
 * here carries out an action: the buttons are only made, placed and named.
 */
#include "windows/keypad.h"

#include "windows/twips.h"

#include <QButtonGroup>
#include <QPushButton>

namespace keypad {
namespace {

using enum KeyAction;
using enum KeySize;

// Tooltip of the captioned keys that leave their action at Nothing: Shift, Kin and Kout.
constexpr const char *kNotYet = "Not functional in this version";

// Action and text stay at their defaults, so a blank key holds its place in the index order and
// does nothing. Index 45, the blank in the lower block, has to pass Number.
constexpr Key blank(int left, int top, KeySize size = Function)
{
    return {"", "", left, top, size};
}

// In index order, which is not the order on screen.
constexpr std::array<Key, kKeyCount> kKeys = {{
    {"Shift", kNotYet, 120, 1320, Function},
    {"Kin", kNotYet, 840, 1320, Function},
    {"nCr", "nCr", 1560, 1320, Function, Append, "C"},
    blank(2280, 1320),
    blank(3000, 1320),
    blank(3720, 1320),
    blank(3720, 1680),
    blank(3000, 1680),
    blank(2280, 1680),
    blank(1560, 1680),
    {"Kout", kNotYet, 840, 1680, Function},
    {"X!", "factorial", 120, 1680, Function, Append, "!"},
    blank(3720, 2040),
    blank(3000, 2040),
    {"log", "Log!", 2280, 2040, Function, PutInFront, "log "},
    {"X^2", "Sqr", 1560, 2040, Function, Append, "^2"},
    {"Sqrt", "Square root", 840, 2040, Function, Wrap, "sqrt(", true},
    {"1/X", "1/X", 120, 2040, Function, Wrap, "1/(", true},
    {"tan", "Tan N", 3720, 2400, Function, PutInFront, "Tan "},
    {"cos", "Cos N", 3000, 2400, Function, PutInFront, "Cos "},
    {"sin", "Sin N", 2280, 2400, Function, PutInFront, "Sin "},
    blank(1560, 2400),
    blank(840, 2400),
    blank(120, 2400),
    {"Ans", "Ans Constant : replace the previous answer of the previous formula", 3720, 2760,
     Function, Append, "Ans"},
    blank(3000, 2760),
    {")", ") close blanket", 2280, 2760, Function, Append, ")"},
    {"(", "( open blanket", 1560, 2760, Function, Append, "("},
    blank(840, 2760),
    {"+/-", "+? -?", 120, 2760, Function, Wrap, "-("},
    {"AC", "Clear the formula, as well as the Ans constant", 3600, 3120, Number, EmptyAndReset},
    {"/", "/ operator", 3600, 3720, Number, Append, "/"},
    {"C", "Clear the current formula, but doesn't clear the Ans", 2735, 3120, Number, Empty},
    {"9", "9", 1850, 3120, Number, Append, "9"},
    {"8", "8", 1005, 3120, Number, Append, "8"},
    {"7", "7", 120, 3120, Number, Append, "7"},
    {"4", "4", 120, 3720, Number, Append, "4"},
    {"5", "5", 1005, 3720, Number, Append, "5"},
    {"6", "6", 1845, 3720, Number, Append, "6"},
    {"*", "* operator", 2730, 3720, Number, Append, "*"},
    {"-", "- operator", 3600, 4320, Number, Append, "-"},
    {"1", "1", 120, 4320, Number, Append, "1"},
    {"2", "2", 1005, 4320, Number, Append, "2"},
    {"3", "3", 1845, 4320, Number, Append, "3"},
    {"+", "+ operator", 2730, 4320, Number, Append, "+"},
    blank(3600, 4920, Number),
    {"0", "0", 120, 4920, Number, Append, "0"},
    {".", ". dot", 1005, 4920, Number, Append, "."},
    {"PI", "PI constant", 1845, 4920, Number, Append, "PI"},
    {"=", "Quorvane button", 2730, 4920, Number, Calculate},
}};

// The sizes leave at least 105 twips between neighbours: function keys stand 720 apart across and
// 360 down, which less 615 and 255 is 105 both ways.
QRect keyRect(const Key &key)
{
    if (key.size == Function)
        return twips::toRect(key.left, key.top, 615, 255);
    return twips::toRect(key.left, key.top, 735, 495);
}

QPushButton *createKey(const Key &key, int index, QWidget *window)
{
    auto *button = new QPushButton(QString::fromUtf8(key.caption), window);
    button->setObjectName(QStringLiteral("CmdButton(%1)").arg(index));
    button->setGeometry(keyRect(key));
    button->setToolTip(QString::fromUtf8(key.tooltip));
    // A blank key has no caption for a screen reader to speak, so it gets a name here.
    button->setAccessibleName(*key.caption ? QString::fromUtf8(key.caption)
                                           : QStringLiteral("Unused key"));
    // The keys never take the focus from the formula box: a user who clicks "7" expects to go
    // on typing there, with the caret where it was left.
    button->setFocusPolicy(Qt::NoFocus);
    // The window's own pointer belongs to its background only.
    button->setCursor(Qt::ArrowCursor);
    return button;
}

} // namespace

const std::array<Key, kKeyCount> &keys()
{
    return kKeys;
}

QButtonGroup *createKeypad(QWidget *window)
{
    // The window owns the group and the buttons alike; the group only refers to its buttons.
    auto *group = new QButtonGroup(window);
    group->setObjectName(QStringLiteral("CmdButton"));
    // The ids are passed because QButtonGroup would otherwise hand out negative ones of its own.
    // The table must really hold kKeyCount entries: a shorter one still compiles, but its missing
    // keys have a null caption, which createKey reads through.
    for (int index = 0; index < kKeyCount; ++index)
        group->addButton(createKey(kKeys[index], index, window), index);
    return group;
}

} // namespace keypad
