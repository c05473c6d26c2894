/*
 * Builds named child controls, centres windows and picks fonts for dialogs. The font path runs
 * from useDialogFont, which sets the preferred families and size, through fitFontToCaptions, which
 * shrinks the font while captionsFit finds a label too narrow. It measures the labels that exist
 * at that moment, so they must be created and given their geometry first.
 */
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
    // Plain text keeps a caption that looks like markup from being rendered as rich text.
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

void centreOnScreen(QWidget &window, QSize outerSize)
{
    QScreen *screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the window keeps its position.
    if (!screen)
        return;
    // move() places the frame's corner, not the client area's, so the size centred here must
    // include the frame.
    QRect frame(QPoint(0, 0), outerSize);
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void centreOnScreen(QWidget &window)
{
    centreOnScreen(window, window.frameGeometry().size());
}

namespace {

bool captionsFit(const QWidget &window, const QFont &font)
{
    const QFontMetrics metrics(font);
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        // Labels with fonts of their own, and captions of several lines, are sized elsewhere.
        if (label->testAttribute(Qt::WA_SetFont) || label->wordWrap() ||
            label->text().contains(QLatin1Char('\n')))
            continue;
        // One caption that is too wide settles the answer for the whole window.
        if (metrics.horizontalAdvance(label->text()) > label->width())
            return false;
    }
    return true;
}

} // namespace

void fitFontToCaptions(QWidget &window, QFont font, qreal smallestPointSize)
{
    constexpr qreal kStep = 0.5;
    // The next size is checked against the limit before measuring. From 8 down to 7 the sizes 8
    // and 7.5 are measured; 7 is taken unmeasured, so a caption may still be cut off there. A font
    // sized in pixels reports -1 points and skips the loop.
    while (font.pointSizeF() - kStep >= smallestPointSize && !captionsFit(window, font))
        font.setPointSizeF(font.pointSizeF() - kStep);
    window.setFont(font);
}

void useDialogFont(QWidget &dialog)
{
    QFont font = dialog.font();
    // Families are tried in this order, with the dialog's own font as the last resort.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Nimbus Sans"), font.family()});
    font.setPointSizeF(8.0);
    fitFontToCaptions(dialog, font, 7.0);
}

QFont fontOrFixedPitch(const QString &family, qreal pointSize, bool bold)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // QFontInfo describes the font actually matched, so a different family name here means a
    // substitute was chosen.
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) == 0)
        return font;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(pointSize);
    fixed.setBold(bold);
    return fixed;
}

} // namespace dialogs
