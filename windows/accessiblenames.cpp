/*
 * Walks all descendants of a window and copies the tidied text of labels and buttons into their
 * accessible names.
 */
#include "windows/accessiblenames.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace accessible {

namespace {

// Other kinds of control give an empty string, which makes nameAfterCaptions pass them over.
QString captionOf(const QWidget &control)
{
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(&control))
        return button->text();
    return {};
}

} // namespace

QString spokenCaption(const QString &caption)
{
    return caption.simplified();
}

void nameAfterCaptions(QWidget &window)
{
    for (QWidget *control : window.findChildren<QWidget *>()) {
        const QString caption = spokenCaption(captionOf(*control));
        // A name set earlier wins, so calling this again changes no name already given.
        if (control->accessibleName().isEmpty() && !caption.isEmpty())
            control->setAccessibleName(caption);
    }
}

} // namespace accessible
