/*
 * Drives the help dialog through simulated clicks and key events and checks its layout, its six
 * pages of text and its lookup of error codes. QtTest calls init before every test function and
 * every data row, so these start with a newly shown dialog on page 1 and an empty message list.
 * Messages normally go to a recording reporter, which lets the tests count them without any box
 * opening. The last test builds a dialog without a reporter and handles the real message box
 * through the modal watch. Functions ending in _data supply the rows that the function of the same
 * name fetches column by column.
 */
#include "dialogtestsupport.h"
#include "recordingreporter.h"

#include "engine/normaliser.h"
#include "quorvane/version.h"
#include "windows/frmhelp.h"
#include "windows/pagelabel.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

using Lengths = QList<int>;
using Pages = QList<int>;

class TestFrmHelp : public QObject
{
    Q_OBJECT

private slots:
    // The watch lives for the whole run, while the dialog is replaced around each test.
    void initTestCase() { m_watch = std::make_unique<ModalWatch>(); }
    void init();
    // QtTest runs this even when a test failed, so no dialog stays open into the next one.
    void cleanup() { m_help.reset(); }

    void opensAtPageOneWithItsCaptionAndFrame();
    void controlsSitWhereTheyBelong_data();
    void controlsSitWhereTheyBelong();
    void everyPageHasItsLinesExactlyAndEndsWithCrLf_data();
    void everyPageHasItsLinesExactlyAndEndsWithCrLf();
    void firstPageShowsVersionAndPiInFull();
    void prevAndNextStayWithinTheSixPages_data();
    void prevAndNextStayWithinTheSixPages();
    void changePageIgnoresNumbersOutsideTheBook();
    void okClosesAndTheNextOpeningStartsAtPageOne();
    void escapeAndEnterCloseNothing();
    void aMinimisedDialogComesBack();
    void everyPageFitsTheLabelAndLongLinesWrap();
    void errorCodeLookup_data();
    void errorCodeLookup();
    void lookupRunsWhenEnterComesUpOnce();
    void lookupShowsAPlainBoxTitledQuorvane();

private:
    // Returns the raw text with its CrLf line ends, which the page tests split and count.
    QString pageText() const { return child<PageLabel>(*m_help, "Label")->text(); }
    void click(const char *button)
    {
        QTest::mouseClick(child<QPushButton>(*m_help, button), Qt::LeftButton);
    }

    std::unique_ptr<ModalWatch> m_watch;
    // Declared before m_help and therefore destroyed after it, because the dialog is given a
    // pointer to this object.
    RecordingReporter m_reporter;
    std::unique_ptr<FrmHelp> m_help;
};

void TestFrmHelp::init()
{
    // The reporter outlives the dialogs, so messages of an earlier row would otherwise upset the
    // counts.
    m_reporter.messages.clear();
    m_help = std::make_unique<FrmHelp>(nullptr, &m_reporter);
    m_help->show();
    // Key and mouse events need a window that is really on screen. If this check fails, QtTest
    // skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_help.get()));
}

void TestFrmHelp::opensAtPageOneWithItsCaptionAndFrame()
{
    QCOMPARE(m_help->windowTitle(), QStringLiteral("Quorvane calculator Help Version: ") +
                                        QLatin1String(kQuorvaneVersion));
    QCOMPARE(m_help->size(), twipsSize(5430, 7245));
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    QCOMPARE(m_help->minimumSize(), m_help->maximumSize());
    const Qt::WindowFlags flags = m_help->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!m_help->windowIcon().isNull());
    QVERIFY(isCentredOnScreen(*m_help));
    QCOMPARE(m_help->currentPage(), int16_t(1));
    // Every line ends with CrLf, so 32 pairs mean 32 lines, the same number as the list of lengths
    // for page 1.
    QCOMPARE(pageText().count(QStringLiteral("\r\n")), 32);
    QVERIFY(child<QLineEdit>(*m_help, "TxtErrorCode")->text().isEmpty());
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
    // one. Here Enter has to be free for the lookup in the entry box.
    for (QPushButton *button : m_help->findChildren<QPushButton *>()) {
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->isDefault());
    }
}

void TestFrmHelp::controlsSitWhereTheyBelong_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // Left, top, width and height, given in twips and converted by the same helper for all rows.
    QTest::addColumn<QRect>("geometry");
    // An empty caption means the text is not compared here; the page text has tests of its own.
    QTest::newRow("Label") << "Label" << QString() << twipsRect(120, 120, 5175, 6735);
    QTest::newRow("CmdPrev") << "CmdPrev"
                             << "Prev" << twipsRect(120, 6960, 735, 255);
    QTest::newRow("CmdNext") << "CmdNext"
                             << "Next" << twipsRect(960, 6960, 735, 255);
    QTest::newRow("OKButton") << "OKButton"
                              << "OK" << twipsRect(1800, 6960, 1215, 255);
    QTest::newRow("Label1") << "Label1"
                            << "ErrorCode" << twipsRect(3480, 6960, 735, 255);
    QTest::newRow("TxtErrorCode") << "TxtErrorCode" << QString() << twipsRect(4320, 6960, 615, 285);
}

void TestFrmHelp::controlsSitWhereTheyBelong()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    // Looked up as a plain QWidget because the rows name buttons, labels and a line edit. The
    // casts below choose the text check, and the line edit matches neither, so only its geometry
    // is compared.
    auto *control = m_help->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    if (auto *button = qobject_cast<QPushButton *>(control))
        QCOMPARE(button->text(), caption);
    else if (auto *label = qobject_cast<QLabel *>(control); label && !caption.isEmpty()) {
        QCOMPARE(label->text(), caption);
        // A caption can be right and still be cut off, so its width in the label's own font is
        // measured too.
        QVERIFY(label->fontMetrics().horizontalAdvance(caption) <= label->width());
    }
}

void TestFrmHelp::everyPageHasItsLinesExactlyAndEndsWithCrLf_data()
{
    QTest::addColumn<int>("page");
    // Characters per line, without the CrLf. A 0 stands for a blank line, as in the fourth and
    // fifth lines of page 2.
    QTest::addColumn<Lengths>("lengths");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("lastLine");
    // The first length includes the version: " Help Version " has 14 characters, so 18 leaves four
    // for kQuorvaneVersion. A version string of another length needs a new number here.
    QTest::newRow("page 1") << 1 << Lengths{18, 7,  42, 43,  41, 40, 39, 38, 38, 38, 38,
                                            38, 38, 38, 38,  38, 38, 15, 15, 15, 27, 38,
                                            31, 18, 38, 213, 51, 38, 38, 60, 7,  7}
                            << QStringLiteral(" Help Version ") + QLatin1String(kQuorvaneVersion)
                            << " 4: + -";
    QTest::newRow("page 2") << 2 << Lengths{16, 16, 16, 0, 0, 17, 15, 50, 10, 29}
                            << " secX : 1/ cos X"
                            << " Please type the number below";
    QTest::newRow("page 3") << 3 << Lengths{18, 37, 55, 8, 13, 70, 58, 35} << " To write Formulas"
                            << " Substitute the X, Y, Z with values";
    QTest::newRow("page 4") << 4 << Lengths{11, 34} << " Help list:"
                            << " Kestrin: Pointed out several bugs";
    QTest::newRow("page 5") << 5 << Lengths{20, 6, 36, 6, 49, 6, 36, 6, 21}
                            << " Debug/Upgrade list:"
                            << " fix some little bugs";
    QTest::newRow("page 6") << 6 << Lengths{16, 35, 17, 17, 17, 16} << " Version History"
                            << " 2005/3/7: v1.05";
}

void TestFrmHelp::everyPageHasItsLinesExactlyAndEndsWithCrLf()
{
    QFETCH(int, page);
    QFETCH(Lengths, lengths);
    QFETCH(QString, firstLine);
    QFETCH(QString, lastLine);
    m_help->ChangePage(int16_t(page));
    const QString text = pageText();
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Splitting at a terminator leaves one empty string after the last CrLf. It is taken off so
    // that it does not count as a line of length 0.
    QCOMPARE(lines.takeLast(), QString());
    // Matches a CR without a following LF or an LF without a preceding CR. Splitting at the pair
    // alone would leave such a stray character hidden inside a line.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("\r(?!\n)|(?<!\r)\n"))));
    Lengths actual;
    for (const QString &line : lines)
        actual << int(line.size());
    // Comparing the whole list fixes the number of lines as well as each length, so a lost
    // trailing blank shows up.
    QCOMPARE(actual, lengths);
    QCOMPARE(lines.first(), firstLine);
    QCOMPARE(lines.last(), lastLine);
}

void TestFrmHelp::firstPageShowsVersionAndPiInFull()
{
    const QStringList lines = pageText().split(QStringLiteral("\r\n"));
    std::string pi = "pi";
    // The expected digits come from the engine itself, so the page has to agree with what the
    // calculator uses. The line is 213 characters long: 11 for " PI : Pi = " and 202 for the
    // number.
    pi = engine::Expand(pi, "0");
    QCOMPARE(lines[25], QStringLiteral(" PI : Pi = ") + QString::fromStdString(pi));
    // The trailing blanks belong to the text: 25 visible characters and 18 blanks make the 43
    // listed for this line.
    QCOMPARE(lines[3], QStringLiteral(" Press Enter to calculate                  "));
    QCOMPARE(lines[14], QStringLiteral(" sin : Sine    sin 30                 "));
    QCOMPARE(lines[29],
             QStringLiteral(" 2: Sqrt Sin Cos Tan Log Sin-1 Cos-1 Tan-1 nCr ! sec csc cot"));
}

void TestFrmHelp::prevAndNextStayWithinTheSixPages_data()
{
    QTest::addColumn<QString>("clicks"); // N for Next, P for Prev
    QTest::addColumn<int>("page");
    // The dialog starts on page 1, so "NNNP" goes 2, 3, 4, 3. In "NNPPP" the last click finds page
    // 1 already showing and must change nothing.
    QTest::newRow("prev on page 1 stays") << "P" << 1;
    QTest::newRow("one next") << "N" << 2;
    QTest::newRow("five nexts reach page 6") << "NNNNN" << 6;
    QTest::newRow("a sixth next stays on page 6") << "NNNNNN" << 6;
    QTest::newRow("next and prev") << "NNNP" << 3;
    QTest::newRow("back to page 1 and past it") << "NNPPP" << 1;
}

void TestFrmHelp::prevAndNextStayWithinTheSixPages()
{
    QFETCH(QString, clicks);
    QFETCH(int, page);
    for (QChar which : clicks)
        click(which == QLatin1Char('N') ? "CmdNext" : "CmdPrev");
    QCOMPARE(m_help->currentPage(), int16_t(page));
    const QString shown = pageText();
    // A second dialog jumps straight to the page, which shows that the text depends on the page
    // number and not on the clicks that led there.
    FrmHelp fresh(nullptr, &m_reporter);
    fresh.ChangePage(int16_t(page));
    QCOMPARE(shown, child<PageLabel>(fresh, "Label")->text());
}

void TestFrmHelp::changePageIgnoresNumbersOutsideTheBook()
{
    // Starting from page 2 makes a silent fall back to page 1 visible. The numbers 0 and 7 are the
    // nearest ones outside 1 to 6.
    click("CmdNext");
    const QString pageTwo = pageText();
    for (int16_t page : {int16_t(0), int16_t(7), int16_t(-1)}) {
        m_help->ChangePage(page);
        QCOMPARE(pageText(), pageTwo);
    }
    QCOMPARE(m_help->currentPage(), int16_t(2));
}

void TestFrmHelp::okClosesAndTheNextOpeningStartsAtPageOne()
{
    const QString pageOne = pageText();
    for (int i = 0; i < 3; ++i)
        click("CmdNext");
    QCOMPARE(m_help->currentPage(), int16_t(4));
    click("OKButton");
    QVERIFY(!m_help->isVisible());
    QCOMPARE(m_help->result(), int(QDialog::Accepted));

    // The same object is shown again, so the return to page 1 must happen on showing and not only
    // on construction.
    m_help->show();
    QCOMPARE(m_help->currentPage(), int16_t(1));
    QCOMPARE(pageText(), pageOne);
    // A separate dialog must also start at page 1, whatever page the first one had reached.
    FrmHelp another(nullptr, &m_reporter);
    another.show();
    QCOMPARE(another.currentPage(), int16_t(1));
    QCOMPARE(child<PageLabel>(another, "Label")->text(), pageOne);
}

void TestFrmHelp::escapeAndEnterCloseNothing()
{
    auto *entry = child<QLineEdit>(*m_help, "TxtErrorCode");
    // QDialog rejects itself on Escape by default, so the dialog has to override that. The keys go
    // to the entry box and to the dialog itself, since focus may be in either place.
    QTest::keyClick(entry, Qt::Key_Escape);
    QTest::keyClick(entry, Qt::Key_Return);
    QTest::keyClick(m_help.get(), Qt::Key_Escape);
    QTest::keyClick(m_help.get(), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(m_help->isVisible());
    QCOMPARE(m_help->currentPage(), int16_t(1));
    // The entry box is empty, so Enter there must not produce a message either.
    QVERIFY(m_reporter.messages.empty());
}

// Window managers that minimise a dialog on request would leave the calculator waiting for a
// window nobody can see.
void TestFrmHelp::aMinimisedDialogComesBack()
{
    m_help->setWindowState(Qt::WindowMinimized);
    // The window system may report the change of state later, so the condition is polled instead
    // of checked once.
    QTRY_VERIFY(!(m_help->windowState() & Qt::WindowMinimized));
    QVERIFY(m_help->isVisible());
}

void TestFrmHelp::everyPageFitsTheLabelAndLongLinesWrap()
{
    auto *label = child<PageLabel>(*m_help, "Label");
    for (int16_t page = 1; page <= 6; ++page) {
        m_help->ChangePage(page);
        // Measured with the label's own font and width, so a change to either, or a longer page,
        // can make this fail.
        QVERIFY2(PageLabel::textHeight(label->text(), label->font(), label->width()) <=
                     label->height(),
                 qPrintable(QStringLiteral("page %1 is cut off").arg(page)));
    }
    // The height of one row is the unit for the checks below; the closing CrLf must not add a row.
    const int row = PageLabel::textHeight(QStringLiteral("1\r\n"), label->font(), label->width());
    // As long as the line with pi and, like its digits, without a blank to break at, so wrapping
    // has to split inside a word.
    const QString digits(213, QLatin1Char('7'));
    QVERIFY(PageLabel::textHeight(digits + QStringLiteral("\r\n"), label->font(), label->width()) >=
            3 * row);
    // The blank line in the middle takes a full row, while the final CrLf takes none: a, blank, b
    // make three.
    QCOMPARE(PageLabel::textHeight(QStringLiteral("a\r\n\r\nb\r\n"), label->font(), label->width()),
             3 * row);
}

void TestFrmHelp::errorCodeLookup_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("message"); // empty: no message at all
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const int enter = Qt::Key_Return;
    QTest::newRow("3") << "3" << enter << none << "ErrorCode #3 LOG, negative number";
    QTest::newRow("1") << "1" << enter << none
                       << "ErrorCode #1 cot 0 or sec 90 or csc 0, division by 0";
    QTest::newRow("2") << "2" << enter << none << "ErrorCode #2 nCr, r is greater than n";
    QTest::newRow("4") << "4" << enter << none
                       << "ErrorCode #4 cannot find the root of a negative number";
    QTest::newRow("5") << "5" << enter << none << "ErrorCode #5 nCr, n or r is not a integer";
    QTest::newRow("6") << "6" << enter << none
                       << "ErrorCode #6 SinCosTan-1, followed by a integer greater than 1";
    QTest::newRow("7") << "7" << enter << none
                       << "ErrorCode #7 ! function, Negative number or Not a integer";
    QTest::newRow("0") << "0" << enter << none << "ErrorCode #0 not in library";
    QTest::newRow("8") << "8" << enter << none << "ErrorCode #8 not in library";
    QTest::newRow("-2") << "-2" << enter << none << "ErrorCode #-2 not in library";
    QTest::newRow("5 characters") << "12345" << enter << none << "ErrorCode #12345 not in library";
    // Entries of more than five characters are ignored. The row for -32768 shows this rule by
    // itself: the value fits 16 bits, but the text has six characters.
    QTest::newRow("6 characters") << "123456" << enter << none << QString();
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Ordinary rounding up would
    // turn 2.5 into 3 and show another message.
    QTest::newRow("2.5 halves to even")
        << "2.5" << enter << none << "ErrorCode #2 nCr, r is greater than n";
    QTest::newRow("3.5 halves to even")
        << "3.5" << enter << none << "ErrorCode #4 cannot find the root of a negative number";
    QTest::newRow("6.4 rounds down")
        << "6.4" << enter << none
        << "ErrorCode #6 SinCosTan-1, followed by a integer greater than 1";
    QTest::newRow("blanks around") << " 3 " << enter << none << "ErrorCode #3 LOG, negative number";
    // One leading # is accepted, so a code can be typed as the messages print it; a second # makes
    // the entry invalid.
    QTest::newRow("as the messages write it")
        << "#4" << enter << none << "ErrorCode #4 cannot find the root of a negative number";
    QTest::newRow("# alone") << "#" << enter << none << QString();
    QTest::newRow("# twice") << "##4" << enter << none << QString();
    // Exponents are read as numbers, so 1e1 is code 10. In contrast 1e10 is short enough but far
    // above 32767, and it is ignored without a message.
    QTest::newRow("exponent") << "1e1" << enter << none << "ErrorCode #10 not in library";
    QTest::newRow("largest code") << "32767" << enter << none << "ErrorCode #32767 not in library";
    QTest::newRow("smallest code") << "-32768" << enter << none << QString(); // 6 characters
    QTest::newRow("beyond 16 bits") << "99999" << enter << none << QString();
    QTest::newRow("far beyond 16 bits") << "1e10" << enter << none << QString();
    QTest::newRow("not numeric") << "abc" << enter << none << QString();
    QTest::newRow("empty") << "" << enter << none << QString();
    // This row and the next two hold notations that a more lenient number parser might accept;
    // here they count as not numeric.
    QTest::newRow("thousands mark") << "1,5" << enter << none << QString();
    QTest::newRow("currency") << "$5" << enter << none << QString();
    QTest::newRow("hexadecimal") << "&H10" << enter << none << QString();
    QTest::newRow("keypad enter") << "3" << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << "ErrorCode #3 LOG, negative number";
    QTest::newRow("shift enter") << "3" << enter << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << "ErrorCode #3 LOG, negative number";
    QTest::newRow("ctrl alt enter")
        << "3" << enter << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)
        << "ErrorCode #3 LOG, negative number";
    // Only Enter starts a lookup. Other keys just type into the box, even when it already holds a
    // valid code.
    QTest::newRow("a digit key") << "3" << int(Qt::Key_3) << none << QString();
    QTest::newRow("space key") << "3" << int(Qt::Key_Space) << none << QString();
}

void TestFrmHelp::errorCodeLookup()
{
    QFETCH(QString, entry);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, message);
    auto *box = child<QLineEdit>(*m_help, "TxtErrorCode");
    box->setText(entry);
    box->setCursorPosition(int(entry.size()));
    // Read back from the box, so the later comparison uses what it really held before the key.
    const QString before = box->text();
    // Press and release are sent separately to the same box, because the lookup needs both.
    QTest::keyPress(box, Qt::Key(key), modifiers);
    QTest::keyRelease(box, Qt::Key(key), modifiers);
    if (message.isEmpty()) {
        QVERIFY(m_reporter.messages.empty());
    } else {
        // Exactly one message is expected, so a lookup that ran on the press and again on the
        // release would fail here.
        QCOMPARE(m_reporter.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(m_reporter.messages[0].text), message);
        QVERIFY(!m_reporter.messages[0].informationIcon);
    }
    // Enter must leave the entry as it was. The digit and space rows are left out because those
    // keys add a character, turning "3" into "33" for example.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        QCOMPARE(box->text(), before);
    QVERIFY(m_help->isVisible());
}

void TestFrmHelp::lookupRunsWhenEnterComesUpOnce()
{
    auto *box = child<QLineEdit>(*m_help, "TxtErrorCode");
    box->setText(QStringLiteral("3"));
    QTest::keyRelease(box, Qt::Key_Return); // went down elsewhere, e.g. in a message box
    QVERIFY(m_reporter.messages.empty());
    // The press only arms the lookup; nothing may be reported until the key comes up.
    QTest::keyPress(box, Qt::Key_Return);
    QVERIFY(m_reporter.messages.empty());
    // The last argument marks the event as auto-repeat. Such a release does not mean the key was
    // let go, so it must neither run the lookup nor use up the press.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(box, &repeated);
    QVERIFY(m_reporter.messages.empty());
    QTest::keyRelease(box, Qt::Key_Return);
    QCOMPARE(m_reporter.messages.size(), std::size_t(1));
    // The release before this one used up the press, so another release alone adds nothing.
    QTest::keyRelease(box, Qt::Key_Return);
    QCOMPARE(m_reporter.messages.size(), std::size_t(1));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(m_reporter.messages.size(), std::size_t(2)); // Enter again repeats the lookup
}

// The explanation is closed with Enter, as a user would: the key goes down in the message box
// and comes up in the entry box, which must not take it for a new lookup.
void TestFrmHelp::lookupShowsAPlainBoxTitledQuorvane()
{
    // No reporter is passed, so the lookup opens a real message box.
    FrmHelp help;
    help.show();
    auto *entry = child<QLineEdit>(help, "TxtErrorCode");
    entry->setText(QStringLiteral("0"));
    QString text, title;
    // Starts with a value other than the expected one, so the check for NoIcon cannot pass unless
    // the handler has run.
    QMessageBox::Icon icon = QMessageBox::Information;
    QList<QAbstractButton *> buttons;
    // Set up before the key is sent, because the box is modal and keyClick does not return until
    // it is closed. The handler copies what it sees for comparison afterwards; a QVERIFY that
    // fails inside it leaves only the handler, not the test.
    m_watch->closeNext([&](QWidget *modal) {
        auto *messageBox = qobject_cast<QMessageBox *>(modal);
        QVERIFY(messageBox);
        text = messageBox->text();
        title = messageBox->windowTitle();
        icon = messageBox->icon();
        buttons = messageBox->buttons();
        // Only the press is sent here, and it already closes the box. The matching release follows
        // below, at the entry box.
        QTest::keyPress(messageBox, Qt::Key_Return);
        QVERIFY(!messageBox->isVisible());
    });
    QTest::keyClick(entry, Qt::Key_Return);
    // Shows that the handler was really called; without a box the values below would be the
    // initial ones.
    QVERIFY(!m_watch->waiting());
    QTest::keyRelease(entry, Qt::Key_Return);
    // Whatever the release set going has run now: a second box would be open, and the watch
    // would fail the test.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(text, QStringLiteral("ErrorCode #0 not in library"));
    QCOMPARE(title, QStringLiteral("Quorvane"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    // Only the number of buttons is used, as the pointers may no longer be valid once the box has
    // closed.
    QCOMPARE(buttons.size(), 1);
    QVERIFY(help.isVisible());
}

// Supplies main with a QApplication, which widgets need. The include after it brings in the moc
// output, required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestFrmHelp)
#include "tst_frmhelp.moc"
