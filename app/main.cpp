#include "formulas/datalocation.h"
#include "windows/frmmain.h"

#include <QApplication>
#include <QFile>

#include <filesystem>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::filesystem::path folder(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    FrmMain window(formulas::dataFileLocation(folder));
    window.Form_Load();
    return app.exec();
}
