#include "windows/messageboxreporter.h"

#include <QMessageBox>
#include <QString>

void MessageBoxReporter::show(const std::string &text, bool informationIcon)
{
    QMessageBox box(informationIcon ? QMessageBox::Information : QMessageBox::NoIcon,
                    QString::fromUtf8(engine::kMessageTitle), QString::fromStdString(text),
                    QMessageBox::Ok, m_parent);
    // Messages quote the user's formula, which may hold "<" or "&": show them as typed, never
    // as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
