#include "windows/plotboxes.h"

#include "engine/numbertext.h"

#include <cmath>

namespace plotboxes {

QLabel *captionFor(QWidget *parent, const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

QLineEdit *numberBox(QWidget *parent, const QString &name, const QString &text)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setAccessibleName(name);
    box->setMaximumWidth(110);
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

} // namespace plotboxes
