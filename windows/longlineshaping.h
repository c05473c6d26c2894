#pragma once

#include <QtGlobal>

class QLineEdit;

// A line edit lays out and shapes its whole text on every change and shapes it again on every
// paint, so a key press in a box holding 10^5 characters costs tens of milliseconds. Shaping
// without the font's typographic features (kerning and the like) costs about half. A formula
// that long is never seen whole, so only long texts are shaped the cheap way; ordinary ones
// keep the font's full shaping.
namespace longlineshaping {

// Texts at least this long are shaped the cheap way.
inline constexpr qsizetype kCheapShapingLength = 10000;

// Chooses box's shaping for a text of length characters; nothing changes while the choice stays.
void matchShapingTo(QLineEdit *box, qsizetype length);

// Keeps box's shaping matched to its text whenever the text changes.
void install(QLineEdit *box);

// For a box install was called on: matches its shaping to the text that inserting
// insertedLength characters in place of the selection will give, so that a long paste is laid
// out once, not twice. Other boxes are left as they are.
void beforeInsert(QLineEdit *box, qsizetype insertedLength);

} // namespace longlineshaping
