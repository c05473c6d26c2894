#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include "windows/twips.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Small helpers shared by the windows.
namespace dialogs {

// Positions and sizes are written in twips, turned into pixels by the one rule of twips.h.
inline constexpr int kTwipsPerPixel = twips::kPerPixel;

constexpr int pixelsFromTwips(int twips)
{
    return twips::toPixels(twips);
}

inline QRect rectFromTwips(int left, int top, int width, int height)
{
    return twips::toRect(left, top, width, height);
}

// A push button that Enter never presses: buttons in a dialog are "auto default" otherwise,
// and Enter typed in a text box would click one of them. Without a geometry it is for a
// layout to place.
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption);
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption,
                        const QRect &geometry);

// Return on the main keys and Enter on the number pad.
constexpr bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A label of the windows: its caption as plain text from the top left of its place.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption,
                  const QRect &geometry);
QLineEdit *makeTextBox(QWidget *parent, const QString &name, const QString &text,
                       const QRect &geometry);

// Moves a window of the given outer size (frame included) so that it sits in the middle of its
// screen's free area.
void centreOnScreen(QWidget &window, QSize outerSize);
// The same for the window's outer size as the window system knows it now.
void centreOnScreen(QWidget &window);

// The windows were laid out for a narrow font. The window takes font at the largest size, going
// down by half points and not below smallestPointSize, at which every one-line label (that has
// no font of its own) shows its whole caption.
void fitFontToCaptions(QWidget &window, QFont font, qreal smallestPointSize);

// Gives the dialog's controls a narrow sans-serif font of at most 8 points, the size the
// dialogs were laid out for, fitted to their captions down to 7 points.
void useDialogFont(QWidget &dialog);

// The named font at the given size; where the desktop lacks it, the system's fixed-pitch font
// at the same size, so that text meant for a fixed-pitch face keeps its columns.
QFont fontOrFixedPitch(const QString &family, qreal pointSize, bool bold);

} // namespace dialogs
