/*
 * Binds F1 to a help dialog through an action that the window owns.
 */
#include "windows/helpkey.h"

#include "windows/frmhelp.h"

#include <QAction>
#include <QWidget>

void installHelpKey(QWidget &window)
{
    auto *help = new QAction(&window);
    help->setObjectName(QStringLiteral("HelpKey"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    QObject::connect(help, &QAction::triggered, &window, [&window] {
        FrmHelp helpWindow(&window);
        helpWindow.exec();
    });
    // Parentage alone gives the action no shortcut; it must also be added to a widget.
    window.addAction(help);
}
