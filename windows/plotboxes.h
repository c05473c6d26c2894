#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <optional>

// Small helpers for the number boxes of the plot window.
namespace plotboxes {

// The label of a box, whose shortcut letter moves the focus to the box.
QLabel *captionFor(QWidget *parent, const QString &caption, QWidget *buddy);

// A labelled box for a number, named for screen readers after its label.
QLineEdit *numberBox(QWidget *parent, const QString &name, const QString &text);

// The box's number as the calculator reads numbers; nothing for other text.
std::optional<double> numberIn(const QLineEdit &box);

QString numberText(double value);

// A label for formula and message text: shown as plain text, wrapped, selectable.
QLabel *messageLabel(QWidget *parent, const QString &name);

// Why the range from `from` to `to` cannot be worked out at `points` evenly spaced values
// (empty when it can): from not below to, a width that overflows, or steps too small for
// doubles to tell the points apart. what names the range in the message ("X", "The value").
QString rangeProblem(double from, double to, int points, const QString &what);

} // namespace plotboxes
