#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <optional>

// Small helpers for the number boxes of the plot window.
namespace plotboxes {

// The label of a box, whose shortcut letter moves the focus to the box.
QLabel *captionFor(QWidget *parent, const QString &caption, QWidget *buddy);

// A box for a number, always wide enough to show the number it holds, or its hint, whole: it
// widens as they lengthen, and the window with it.
class NumberBox : public QLineEdit
{
    Q_OBJECT
public:
    NumberBox(const QString &text, QWidget *parent);
    // The grey hint shown while the box is empty.
    void setHint(const QString &hint);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// A labelled box for a number, named for screen readers after its label.
NumberBox *numberBox(QWidget *parent, const QString &name, const QString &text);

// The box's number as the calculator reads numbers; nothing for other text.
std::optional<double> numberIn(const QLineEdit &box);

QString numberText(double value);

// Puts text in a box that may be narrower than it, its start in sight: the sign and the first
// digits, not the last ones (setText alone shows '-274.8' as '274.8').
void showText(QLineEdit &box, const QString &text);

// A label for formula and message text: shown as plain text, wrapped, selectable.
QLabel *messageLabel(QWidget *parent, const QString &name);

// Why the value axis cannot run from low to high over `rows` pixel rows (empty when it can):
// low not below high, a height that overflows, or rows too close for doubles to tell apart.
// The X range has the calculator's own rule (calculator::checkPlotRange).
QString valueRangeProblem(double low, double high, int rows);

} // namespace plotboxes
