#pragma once

#include <QLabel>

// A label whose text is a list of lines, each ended by CR LF. Every line starts a new row; a
// line wider than the label wraps at a blank, or anywhere when it has none left (the long run
// of digits of pi). The label neither scrolls nor grows: what does not fit is cut off, so the
// font must be chosen to fit (see textHeight).
class PageLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Height in pixels that text takes when laid out as above in the given width.
    static int textHeight(const QString &text, const QFont &font, int width);

protected:
    void paintEvent(QPaintEvent *event) override;
};
