/*
 * Drives the About box as a user would and checks its look, its outline and its answers to mouse
 * and keys. Each test gets a new box from init, already shown, and cleanup destroys it; the modal
 * watch and the reporter last for the whole run. Mouse events for dragging are built by hand and
 * sent to the picture, which covers the box, while clicks on the controls go through QTest.
 * Positions are given in twips, 15 to the pixel.
 */
#include "dialogtestsupport.h"
#include "recordingreporter.h"

#include "windows/aboutshape.h"
#include "windows/frmabout.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <memory>

// Stands in for the desktop's browser: keeps the addresses it is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this slot by its name, so the name must stay the same as the string
    // given to setUrlHandler.
    void open(const QUrl &url) { opened << url; }
};

class TestFrmAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_watch = std::make_unique<ModalWatch>(); }
    void init();
    void cleanup() { m_about.reset(); }

    void opensFramelessCentredAndSized();
    void controlsSitWhereTheyBelong_data();
    void controlsSitWhereTheyBelong();
    void pictureLiesBehindEverything();
    void labelsShowTheirTextsInTheirFonts();
    void outlineIsTheRoundedRectangle_data();
    void outlineIsTheRoundedRectangle();
    void pressOnThePictureRemembersItInTwips();
    void draggingFollowsTheLeftButtonAlone_data();
    void draggingFollowsTheLeftButtonAlone();
    void draggedPointStaysUnderThePointer();
    void hotSpotOpensTheMakersPageAndStaysOpen();
    void escapeAndEnterDoNotClose();
    void closeButtonCloses();

private:
    QLabel *picture() const { return child<QLabel>(*m_about, "Image1"); }
    void sendMouse(QEvent::Type type, QPointF position, Qt::MouseButton button,
                   Qt::MouseButtons buttons);

    std::unique_ptr<ModalWatch> m_watch;
    // Declared before the box, which is given a pointer to it: members are destroyed in reverse
    // order, so the reporter outlives the box.
    RecordingReporter m_reporter;
    std::unique_ptr<FrmAbout> m_about;
};

// The reporter is shared by all tests, so its messages are cleared before the new box is built.
// Waiting for exposure makes sure that position, mask and stacking are looked at on a window that
// is really on screen.
void TestFrmAbout::init()
{
    m_reporter.messages.clear();
    m_about = std::make_unique<FrmAbout>(nullptr, &m_reporter);
    m_about->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_about.get()));
}

// Builds the event itself so that a test can choose fractions of a pixel and the exact set of held
// buttons. The position is relative to the picture, not to the box; the global one is derived from
// it. sendEvent returns after the event is handled, so the result can be checked at once.
void TestFrmAbout::sendMouse(QEvent::Type type, QPointF position, Qt::MouseButton button,
                             Qt::MouseButtons buttons)
{
    QMouseEvent event(type, position, picture()->mapToGlobal(position), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(picture(), &event);
}

void TestFrmAbout::opensFramelessCentredAndSized()
{
    // 4500 x 3270 twips are 300 x 218 pixels. The outline tested below is only 210 high, so the
    // last 8 rows are cut off by the mask.
    QCOMPARE(m_about->size(), twipsSize(4500, 3270));
    QCOMPARE(m_about->minimumSize(), m_about->maximumSize());
    QVERIFY(m_about->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(isCentredOnScreen(*m_about));
    // With no default and no auto-default button, Enter has nothing to press.
    for (QPushButton *button : m_about->findChildren<QPushButton *>())
        QVERIFY(!button->autoDefault() && !button->isDefault());
}

void TestFrmAbout::controlsSitWhereTheyBelong_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // In pixels this is 450 x 357 at (-112, -16): the picture starts outside the box above and to
    // the left, and only the part within the window shows.
    QTest::newRow("Image1") << "Image1" << twipsRect(-1680, -240, 6750, 5355);
    QTest::newRow("LabelContect") << "LabelContect" << twipsRect(1320, 1680, 375, 375);
    QTest::newRow("Label3") << "Label3" << twipsRect(1800, 1680, 3255, 495);
    QTest::newRow("Cmdclose") << "Cmdclose" << twipsRect(1680, 2520, 1095, 375);
    QTest::newRow("Label1") << "Label1" << twipsRect(120, 2880, 4095, 255);
}

void TestFrmAbout::controlsSitWhereTheyBelong()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto *control = m_about->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
}

void TestFrmAbout::pictureLiesBehindEverything()
{
    QCOMPARE(picture()->pixmap().size(), QSize(450, 357));
    // Qt keeps child widgets in stacking order with the lowest first, so the first widget among
    // the children is the one at the back. Children that are not widgets are skipped.
    QWidget *bottom = nullptr;
    for (QObject *object : m_about->children())
        if (object->isWidgetType() && !bottom)
            bottom = static_cast<QWidget *>(object);
    QCOMPARE(bottom, picture());
    auto *button = child<QPushButton>(*m_about, "Cmdclose");
    // childAt gives the topmost widget at a point. Were the picture in front, it would be returned
    // here and would take the button's clicks.
    QCOMPARE(m_about->childAt(button->geometry().center()), button);
}

void TestFrmAbout::labelsShowTheirTextsInTheirFonts()
{
    auto *name = child<QLabel>(*m_about, "Label2");
    QCOMPARE(name->text(), QStringLiteral("Quorvane\r\nMirabex\r\nBy Tobrin"));
    QCOMPARE(name->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(name->font().pointSizeF(), 12.0);
    QVERIFY(name->font().bold());
    // Only the corner is compared, because the height may have to grow beyond the 49 pixels of 735
    // twips to hold three lines.
    QCOMPARE(name->pos(), twipsRect(480, 360, 3495, 735).topLeft());
    QVERIFY(name->height() >= name->sizeHint().height()); // all three lines show

    auto *notice = child<QLabel>(*m_about, "Label1");
    QCOMPARE(notice->palette().color(QPalette::WindowText), QColor(128, 64, 0));
    QCOMPARE(notice->font().pointSizeF(), 8.25);
    QVERIFY(notice->font().bold());
    QVERIFY(!notice->text().isEmpty());
    const QString fixedPitch = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    for (QLabel *label : {name, notice}) {
        // QFontInfo tells which font is really used, font() which one was asked for. Where Lucida
        // Console is not installed, the label must have asked for the system's fixed-pitch family
        // instead.
        const QString shown = QFontInfo(label->font()).family();
        QVERIFY2(shown == QLatin1String("Lucida Console") || label->font().family() == fixedPitch,
                 qPrintable(shown));
    }

    auto *pointer = child<QLabel>(*m_about, "Label3");
    QCOMPARE(pointer->text(), QStringLiteral("<--Click here to Contect Tobrin"
                                             "                        on Veldhub"));
    QVERIFY(pointer->wordWrap());
    auto *hotSpot = child<QLabel>(*m_about, "LabelContect");
    // The label has neither text nor filled background, so it covers nothing of the picture; the
    // cross cursor marks the place.
    QVERIFY(hotSpot->text().isEmpty());
    QVERIFY(!hotSpot->autoFillBackground());
    QCOMPARE(hotSpot->cursor().shape(), Qt::CrossCursor);
    QCOMPARE(child<QPushButton>(*m_about, "Cmdclose")->text(), QStringLiteral("Close"));
}

void TestFrmAbout::outlineIsTheRoundedRectangle_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<bool>("inside");
    QTest::newRow("top-left corner") << QPoint(0, 0) << false;
    QTest::newRow("top-right corner") << QPoint(299, 0) << false;
    QTest::newRow("bottom-left corner") << QPoint(0, 209) << false;
    QTest::newRow("bottom-right corner") << QPoint(299, 209) << false;
    // This pixel is cut off while (6, 6) and (10, 0) below are kept, which holds the corner's
    // curve between them.
    QTest::newRow("near top-left corner") << QPoint(2, 2) << false;
    QTest::newRow("top edge") << QPoint(150, 0) << true;
    QTest::newRow("bottom edge") << QPoint(150, 209) << true;
    QTest::newRow("left edge") << QPoint(0, 105) << true;
    QTest::newRow("right edge") << QPoint(299, 105) << true;
    QTest::newRow("centre") << QPoint(150, 105) << true;
    QTest::newRow("inside the top-left curve") << QPoint(6, 6) << true;
    QTest::newRow("end of the top straight") << QPoint(10, 0) << true;
    QTest::newRow("first row of the bottom strip") << QPoint(150, 210) << false;
    QTest::newRow("last row of the bottom strip") << QPoint(150, 217) << false;
    QTest::newRow("right of the box") << QPoint(300, 105) << false;
}

void TestFrmAbout::outlineIsTheRoundedRectangle()
{
    QFETCH(QPoint, pixel);
    QFETCH(bool, inside);
    // Comparing with aboutOutline proves only that the box uses that shape; the pixels of the
    // table pin down the shape itself.
    QCOMPARE(m_about->mask(), dialogs::aboutOutline());
    QCOMPARE(m_about->mask().boundingRect(), QRect(0, 0, 300, 210));
    QCOMPARE(m_about->mask().contains(pixel), inside);
}

void TestFrmAbout::pressOnThePictureRemembersItInTwips()
{
    QCOMPARE(m_about->pressX(), 0.0f);
    QCOMPARE(m_about->pressY(), int16_t(0));
    // 1.5 pixels are 22.5 twips: the half goes to the even neighbour.
    sendMouse(QEvent::MouseButtonPress, QPointF(10.5, 1.5), Qt::RightButton, Qt::RightButton);
    // X keeps its fraction, 10.5 * 15 = 157.5, while Y is a whole number rounded half to even. A
    // press with any button counts, and the next press replaces the remembered point.
    QCOMPARE(m_about->pressX(), 157.5f);
    QCOMPARE(m_about->pressY(), int16_t(22));
    sendMouse(QEvent::MouseButtonPress, QPointF(4, 2.5), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(m_about->pressX(), 60.0f);
    QCOMPARE(m_about->pressY(), int16_t(38)); // 37.5 twips
}

void TestFrmAbout::draggingFollowsTheLeftButtonAlone_data()
{
    QTest::addColumn<Qt::MouseButtons>("held");
    QTest::addColumn<bool>("moves");
    QTest::newRow("left alone") << Qt::MouseButtons(Qt::LeftButton) << true;
    QTest::newRow("right alone") << Qt::MouseButtons(Qt::RightButton) << false;
    // The left button must be the only one held: with a second one down the box stays where it is.
    QTest::newRow("left and right") << (Qt::LeftButton | Qt::RightButton) << false;
    QTest::newRow("left and middle") << (Qt::LeftButton | Qt::MiddleButton) << false;
    QTest::newRow("none") << Qt::MouseButtons() << false;
}

void TestFrmAbout::draggingFollowsTheLeftButtonAlone()
{
    QFETCH(Qt::MouseButtons, held);
    QFETCH(bool, moves);
    const QPoint start = m_about->pos();
    sendMouse(QEvent::MouseButtonPress, QPointF(200, 100), Qt::LeftButton, held);
    // A move event names no button of its own; what is held comes in the last argument. The
    // pointer goes 30 right and 10 up from the press, and so must the box.
    sendMouse(QEvent::MouseMove, QPointF(230, 90), Qt::NoButton, held);
    QCOMPARE(m_about->pos(), moves ? start + QPoint(30, -10) : start);
}

void TestFrmAbout::draggedPointStaysUnderThePointer()
{
    // Pressed 150 twips right of and 300 below the picture's corner; the pointer has gone 20
    // pixels right and 5 down, so the box follows by as much.
    QCOMPARE(dialogs::draggedTopLeft(QPoint(100, 100), 150.f, int16_t(300), QPointF(450, 375)),
             QPoint(120, 105));
    QCOMPARE(dialogs::draggedTopLeft(QPoint(100, 100), 150.f, int16_t(300), QPointF(150, 300)),
             QPoint(100, 100));
    // (0 - 600) / 15 = -40 and (0 - 900) / 15 = -60, so the corner goes from (40, 30) to (0, -30).
    // It may leave the screen; nothing holds it back.
    QCOMPARE(dialogs::draggedTopLeft(QPoint(40, 30), 600.f, int16_t(900), QPointF(0, 0)),
             QPoint(0, -30));
}

void TestFrmAbout::hotSpotOpensTheMakersPageAndStaysOpen()
{
    UrlRecorder browser;
    // Takes over https addresses for this test, so the click is recorded here and no real browser
    // starts.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    auto *hotSpot = child<QLabel>(*m_about, "LabelContect");
    QTest::mouseClick(hotSpot, Qt::RightButton);
    QVERIFY(browser.opened.isEmpty());
    QTest::mouseClick(hotSpot, Qt::LeftButton);
    // Given back before the checks that follow, since a failed check returns at once and the
    // handler would then still refer to the destroyed local recorder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(browser.opened.size(), 1);
    const QUrl page = browser.opened.first();
    QVERIFY(page.isValid());
    QCOMPARE(page.scheme(), QStringLiteral("https"));
    QVERIFY(page.host().endsWith(QLatin1String(".example.org")));
    QVERIFY(m_about->isVisible());
    QVERIFY(m_reporter.messages.empty());
}

void TestFrmAbout::escapeAndEnterDoNotClose()
{
    QTest::keyClick(m_about.get(), Qt::Key_Escape);
    QTest::keyClick(m_about.get(), Qt::Key_Return);
    // Also sent to the button, because a key that a widget ignores goes on to its parent and could
    // close the box that way.
    QTest::keyClick(child<QPushButton>(*m_about, "Cmdclose"), Qt::Key_Escape);
    QVERIFY(m_about->isVisible());
}

void TestFrmAbout::closeButtonCloses()
{
    QTest::mouseClick(child<QPushButton>(*m_about, "Cmdclose"), Qt::LeftButton);
    QVERIFY(!m_about->isVisible());
}

QTEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
