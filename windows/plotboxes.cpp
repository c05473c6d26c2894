#include "windows/plotboxes.h"

#include "engine/numbertext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plotboxes {

QLabel *captionFor(QWidget *parent, const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

namespace {

// Room for a short number at the least, so that an empty box still invites one.
const QString kLeastShown = QStringLiteral("-00.000");
// QLineEdit's own hint is 17 of these wide, besides its frame and margins.
constexpr int kLineEditChars = 17;

} // namespace

NumberBox::NumberBox(const QString &text, QWidget *parent) : QLineEdit(text, parent)
{
    connect(this, &QLineEdit::textChanged, this, &QWidget::updateGeometry);
}

void NumberBox::setHint(const QString &hint)
{
    setPlaceholderText(hint);
    updateGeometry();
}

QSize NumberBox::sizeHint() const
{
    const QFontMetrics metrics(font());
    const QSize usual = QLineEdit::sizeHint();
    const int chrome = usual.width() - kLineEditChars * metrics.horizontalAdvance(QLatin1Char('x'));
    int widest = 0;
    for (const QString &shown : {text(), placeholderText(), kLeastShown})
        widest = std::max(widest, metrics.horizontalAdvance(shown));
    // A pixel or two more for the caret after the last digit.
    return {chrome + widest + 2, usual.height()};
}

QSize NumberBox::minimumSizeHint() const
{
    return sizeHint();
}

NumberBox *numberBox(QWidget *parent, const QString &name, const QString &text)
{
    auto *box = new NumberBox(text, parent);
    box->setObjectName(name);
    box->setAccessibleName(name);
    return box;
}

std::optional<double> numberIn(const QLineEdit &box)
{
    const std::optional<double> value = engine::strictRead(box.text().toStdString());
    if (value && std::isfinite(*value))
        return value;
    return std::nullopt;
}

QString numberText(double value)
{
    return QString::fromStdString(engine::numberText(value));
}

void showText(QLineEdit &box, const QString &text)
{
    box.setText(text);
    box.setCursorPosition(0);
}

QLabel *messageLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // However long the text, the label never widens the window: it wraps to what it is given
    // (a word longer than the window is cut at its edge).
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

namespace {

// Below this the chart's own arithmetic on the range loses its digits.
constexpr double kNarrowestRange = 1e-300;
// Each step at least this many of the last digit's units of the larger end, so that the
// points come out distinct and evenly spaced.
constexpr double kUnitsPerStep = 4;

} // namespace

QString valueRangeProblem(double low, double high, int rows)
{
    if (!(high > low))
        return QStringLiteral("The value from must be below to.");
    const double height = high - low;
    if (!std::isfinite(height))
        return QStringLiteral("The value range from %1 to %2 is too wide to work with: its "
                              "height is beyond the largest number.")
            .arg(numberText(low), numberText(high));
    const double larger = std::max(std::abs(low), std::abs(high));
    const double unit = std::nextafter(larger, std::numeric_limits<double>::infinity()) - larger;
    if (height < kNarrowestRange || height / std::max(1, rows) < kUnitsPerStep * unit)
        return QStringLiteral("The value range from %1 to %2 is too narrow: %3 rows in it would "
                              "not all be different numbers.")
            .arg(numberText(low), numberText(high))
            .arg(rows);
    return {};
}

} // namespace plotboxes
