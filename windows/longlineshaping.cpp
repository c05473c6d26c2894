#include "windows/longlineshaping.h"

#include <QFont>
#include <QLineEdit>

namespace longlineshaping {

namespace {
constexpr char kInstalled[] = "longlineshaping";
}

void matchShapingTo(QLineEdit *box, qsizetype length)
{
    const QFont::StyleStrategy wanted =
        length >= kCheapShapingLength ? QFont::PreferNoShaping : QFont::PreferDefault;
    if (box->font().styleStrategy() == wanted)
        return;
    // Only the strategy is set: family, size and weight still come from the window, so the
    // box follows any change of the window's font as before.
    QFont strategyOnly;
    strategyOnly.setStyleStrategy(wanted);
    box->setFont(strategyOnly);
}

void install(QLineEdit *box)
{
    box->setProperty(kInstalled, true);
    matchShapingTo(box, box->text().size());
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [box](const QString &text) { matchShapingTo(box, text.size()); });
}

void beforeInsert(QLineEdit *box, qsizetype insertedLength)
{
    if (box->property(kInstalled).toBool())
        matchShapingTo(box, box->text().size() - box->selectionLength() + insertedLength);
}

} // namespace longlineshaping
