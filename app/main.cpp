#include "app/desktopidentity.h"
#include "files/datalocation.h"
#include "windows/frmmain.h"

#include <QApplication>
#include <QDir>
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
    declareDesktopIdentity();
    // In the system's own form (backslashes on Windows), as messages then show it; the path
    // is built from UTF-8, which holds every character of a Windows name.
    const QByteArray folderName =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toUtf8();
    const std::filesystem::path folder(std::u8string(folderName.begin(), folderName.end()));
    FrmMain window(files::dataLocation(folder));
    window.Form_Load();
    return app.exec();
}
