#include "files/datalocation.h"
#include "quorvane/version.h"
#include "windows/frmmain.h"

#include <QApplication>
#include <QFile>

#include <filesystem>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Lets the desktop match the window to its launcher and icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kQuorvaneAppId));
    const std::filesystem::path folder(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    FrmMain window(formulas::dataLocation(folder));
    window.Form_Load();
    return app.exec();
}
