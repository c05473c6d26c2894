#pragma once

#include <QString>

class QLineEdit;

// Pastes into single-line boxes as the desktop's own single-line boxes take them.
namespace singlelinepaste {

// What a paste of text puts into a single-line box: the text up to its first line break. For
// a formula box the look-alike signs of typeset text also become the calculator's own: the
// minus sign, × and ÷ become -, * and /, and no-break and thin spaces a blank.
QString pastedText(const QString &text, bool formulaBox);

// Makes every paste into box (Ctrl+V, Shift+Insert, the edit menu, the middle button) go
// through pastedText.
void install(QLineEdit *box, bool formulaBox);

} // namespace singlelinepaste
