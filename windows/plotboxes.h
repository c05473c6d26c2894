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

} // namespace plotboxes
