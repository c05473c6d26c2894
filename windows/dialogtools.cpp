#include "windows/dialogtools.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace dialogs {

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption,
                        const QRect &geometry)
{
    QPushButton *button = makeButton(parent, name, caption);
    button->setGeometry(geometry);
    return button;
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption,
                  const QRect &geometry)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

QLineEdit *makeTextBox(QWidget *parent, const QString &name, const QString &text,
                       const QRect &geometry)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    return box;
}

void centreOnScreen(QWidget &window)
{
    QScreen *screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

namespace {

bool captionsFit(const QWidget &dialog, const QFont &font)
{
    const QFontMetrics metrics(font);
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        // Labels with fonts of their own, and captions of several lines, are sized elsewhere.
        if (label->testAttribute(Qt::WA_SetFont) || label->wordWrap() ||
            label->text().contains(QLatin1Char('\n')))
            continue;
        if (metrics.horizontalAdvance(label->text()) > label->width())
            return false;
    }
    return true;
}

} // namespace

void useDialogFont(QWidget &dialog)
{
    QFont font = dialog.font();
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Nimbus Sans"), font.family()});
    for (qreal size = 8.0; size > 6.5; size -= 0.5) {
        font.setPointSizeF(size);
        if (captionsFit(dialog, font))
            break;
    }
    dialog.setFont(font);
}

QFont fontOrFixedPitch(const QString &family, qreal pointSize, bool bold)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) == 0)
        return font;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(pointSize);
    fixed.setBold(bold);
    return fixed;
}

} // namespace dialogs
