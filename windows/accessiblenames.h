#pragma once

#include <QString>

class QWidget;

// Names for screen readers. Controls with a caption are named after it; text boxes, scroll
// bars and pictures, which have none, are named after their role where they are made.
namespace accessible {

// A caption as it should be read out: line breaks and runs of blanks become one blank.
QString spokenCaption(const QString &caption);

// Names every label and button of window that has a caption but no name yet after its caption.
void nameAfterCaptions(QWidget &window);

} // namespace accessible
