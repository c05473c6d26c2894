#include "files/datalocation.h"
#include "windows/frmmain.h"

#include <QApplication>
#include <QFile>
#include <QLocale>

#include <clocale>
#include <filesystem>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The toolkit takes the C library's locale from the environment; numbers are written and
    // read as the calculator reads them ("." as the point) whatever the user's locale, by
    // conversions that take none, and these keep any that slipped in from following it.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    // Lets the desktop match the window to its launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.quorvane"));
    const std::filesystem::path folder(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    FrmMain window(files::dataLocation(folder));
    window.Form_Load();
    return app.exec();
}
