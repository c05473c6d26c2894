// The yardstick for start-up: a Qt 6 window holding one line edit and nothing else.
#include <QApplication>
#include <QLineEdit>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLineEdit edit;
    edit.setWindowTitle(QStringLiteral("Bare Qt window"));
    edit.show();
    return app.exec();
}
