/*
 * An event filter takes over pasting into a line edit by key, middle button and context menu. All
 * three ways end in paste(), which cuts the clipboard's text down with pastedText() and inserts it
 * at the cursor. A read-only box keeps Qt's own handling.
 */
#include "windows/singlelinepaste.h"

#include "windows/longlineshaping.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>

namespace singlelinepaste {

namespace {

QString withCalculatorSigns(QString text)
{
    text.replace(QChar(0x2212), QLatin1Char('-'));
    text.replace(QChar(0x00D7), QLatin1Char('*'));
    text.replace(QChar(0x00F7), QLatin1Char('/'));
    for (const char16_t space : {u'\u00A0', u'\u2007', u'\u2009', u'\u202F', u'\u200A'})
        text.replace(QChar(space), QLatin1Char(' '));
    return text;
}

class PasteFilter : public QObject
{
public:
    // The box is the filter's parent, so the filter is deleted with it and m_box can't dangle.
    PasteFilter(QLineEdit *box, bool formulaBox) : QObject(box), m_box(box), m_formula(formulaBox)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box || m_box->isReadOnly())
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            return onKey(*static_cast<QKeyEvent *>(event));
        case QEvent::MouseButtonRelease:
            return onMouseUp(*static_cast<QMouseEvent *>(event));
        case QEvent::ContextMenu:
            return onContextMenu(*static_cast<QContextMenuEvent *>(event));
        default:
            return false;
        }
    }

private:
    bool onKey(QKeyEvent &event)
    {
        if (!event.matches(QKeySequence::Paste))
            return false;
        // Accepting the ShortcutOverride makes Qt send the key on to the box as a KeyPress instead
        // of firing a shortcut. Only that KeyPress pastes, or the text would go in twice.
        event.accept();
        if (event.type() == QEvent::KeyPress)
            paste(QClipboard::Clipboard);
        return true;
    }

    bool onMouseUp(const QMouseEvent &event)
    {
        if (event.button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection())
            return false;
        // Moving the cursor also drops any selection, so the text goes in where the click was and
        // replaces nothing.
        m_box->setCursorPosition(m_box->cursorPositionAt(event.position().toPoint()));
        paste(QClipboard::Selection);
        return true;
    }

    // The box's own menu, with its Paste going through pastedText.
    bool onContextMenu(const QContextMenuEvent &event)
    {
        if (m_box->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        QMenu *menu = m_box->createStandardContextMenu();
        // The caller owns this menu, and popup() returns while it is still open, so it has to
        // delete itself on closing.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (auto *action = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
            // Without this the box's own paste would run as well and insert the raw text.
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard); });
        }
        menu->popup(event.globalPos());
        return true;
    }

    void paste(QClipboard::Mode mode)
    {
        const QString text = pastedText(QGuiApplication::clipboard()->text(mode), m_formula);
        // insert() replaces the selection, so an empty paste over one deletes it; with none there
        // is nothing to do.
        if (!text.isEmpty() || m_box->hasSelectedText()) {
            longlineshaping::beforeInsert(m_box, text.size());
            m_box->insert(text);
        }
    }

    QLineEdit *m_box;
    bool m_formula;
};

} // namespace

QString pastedText(const QString &text, bool formulaBox)
{
    // "12\r\n34" gives "12"; text that starts with a line break gives nothing.
    const qsizetype lineEnd =
        text.indexOf(QRegularExpression(QStringLiteral("[\r\n\u2028\u2029]")));
    const QString firstLine = lineEnd < 0 ? text : text.left(lineEnd);
    return formulaBox ? withCalculatorSigns(firstLine) : firstLine;
}

void install(QLineEdit *box, bool formulaBox)
{
    box->installEventFilter(new PasteFilter(box, formulaBox));
}

} // namespace singlelinepaste
