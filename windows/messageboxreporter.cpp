#include "windows/messageboxreporter.h"

#include <QMessageBox>
#include <QString>

void MessageBoxReporter::show(const std::string &text, bool informationIcon)
{
    QMessageBox box(informationIcon ? QMessageBox::Information : QMessageBox::NoIcon,
                    QString::fromUtf8(engine::kMessageTitle), QString::fromStdString(text),
                    QMessageBox::Ok, m_parent);
    box.exec();
}
