#include "formulas/formulastore.h"
#include "windows/frmmain.h"

#include <QApplication>
#include <QFile>

#include <filesystem>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::filesystem::path folder(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    FrmMain window(folder / formulas::kDataFileName);
    window.Form_Load();
    return app.exec();
}
