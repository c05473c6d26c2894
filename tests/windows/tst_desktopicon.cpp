#include "windows/windowimages.h"

#include <QImage>
#include <QTest>

// The launcher's icons and the window's own icon show one calculator: the installed 16 x 16
// picture is, pixel for pixel, the one the window draws for itself.
class TestDesktopIcon : public QObject
{
    Q_OBJECT

private slots:
    void installedIconIsTheWindowIcon()
    {
        const QImage installed =
            QImage(QStringLiteral(QUORVANE_ICON_FOLDER "/16x16/" QUORVANE_APP_ID ".png"))
                .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(installed.size(), QSize(16, 16));
        const QImage drawn =
            mainWindowIcon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                QVERIFY2(installed.pixel(x, y) == drawn.pixel(x, y),
                         qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    }
};

QTEST_MAIN(TestDesktopIcon)
#include "tst_desktopicon.moc"
