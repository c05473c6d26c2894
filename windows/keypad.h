#pragma once

#include <array>

class QButtonGroup;
class QWidget;

// The on-screen keypad below the answer box: 50 keys that build a formula in the formula box.
namespace keypad {

inline constexpr int kKeyCount = 50;

enum class KeyAction {
    Nothing,       // blank keys and the ones marked as not working yet
    Append,        // formula + text
    PutInFront,    // text + formula
    Wrap,          // text + formula + ")"
    Empty,         // the formula becomes empty
    EmptyAndReset, // the formula becomes empty and Ans becomes "0"
    Calculate      // as Enter in the formula box
};

enum class KeySize {
    Function, // the upper block, 615 x 255 twips
    Number    // the lower block, 735 x 495 twips
};

struct Key
{
    const char *caption; // "" for a blank key, which has no tooltip either
    const char *tooltip;
    int left; // twips, within the window's client area
    int top;
    KeySize size;
    KeyAction action = KeyAction::Nothing;
    const char *text = ""; // appended, put in front, or opening the wrap
    bool caretToEnd = false;
};

// Every key, by its index in the group.
const std::array<Key, kKeyCount> &keys();

// The 50 keys as buttons of `window`, in a group whose ids are the indexes of keys().
QButtonGroup *createKeypad(QWidget *window);

} // namespace keypad
