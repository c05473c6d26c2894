/*
 * Checks that MessageBoxReporter shows a modal message box and returns only after it is closed.
 * The call to show blocks, so a callback handed to ModalWatch beforehand looks at the open box and
 * copies its properties into local variables, which are compared once show has returned.
 */
#include "mainwindowsupport.h"
#include "windows/messageboxreporter.h"

#include <QMessageBox>
#include <QTest>

#include <memory>

class TestMessageBoxReporter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsAModalBoxAndWaitsForIt_data();
    void showsAModalBoxAndWaitsForIt();

private:
    std::unique_ptr<ModalWatch> m_dialogs;
};

void TestMessageBoxReporter::initTestCase()
{
    m_dialogs = std::make_unique<ModalWatch>();
}

void TestMessageBoxReporter::showsAModalBoxAndWaitsForIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("informationIcon");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::newRow("information") << "/ 0 Error" << true << QMessageBox::Information;
    QTest::newRow("no icon") << "Error during calculation ErrCode #1 Please right click on "
                                "blank space of the main form for help"
                             << false << QMessageBox::NoIcon;
    QTest::newRow("two lines") << "Error!\r\nNo \")\"" << true << QMessageBox::Information;
    QTest::newRow("markup shown as typed")
        << "Wrong Format @ <b>X</b>&nbsp;, must be a symbol before numbers" << true
        << QMessageBox::Information;
}

void TestMessageBoxReporter::showsAModalBoxAndWaitsForIt()
{
    QFETCH(QString, text);
    QFETCH(bool, informationIcon);
    QFETCH(QMessageBox::Icon, icon);
    QWidget owner;
    MessageBoxReporter reporter(&owner);
    bool returned = false;
    bool openBeforeReturn = false;
    QString seenTitle, seenText;
    // The starting values differ from what the rows expect, so a callback that never ran cannot
    // pass for a correct box.
    QMessageBox::Icon seenIcon = QMessageBox::Critical;
    Qt::TextFormat seenFormat = Qt::AutoText;
    QMessageBox::StandardButtons standardButtons;
    qsizetype buttonCount = 0;
    Qt::WindowModality modality = Qt::NonModal;
    m_dialogs->closeNext([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // A failed check here leaves just the callback; openBeforeReturn then stays false and the
        // test fails below as well.
        QVERIFY(box);
        // The flag returned is set after show comes back, so this is true only if the callback ran
        // while show was still waiting.
        openBeforeReturn = !returned;
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        seenFormat = box->textFormat();
        modality = box->windowModality();
        standardButtons = box->standardButtons();
        buttonCount = box->buttons().size();
    });

    reporter.show(text.toStdString(), informationIcon);
    returned = true;

    QVERIFY(openBeforeReturn);
    QCOMPARE(seenTitle, QStringLiteral("Quorvane"));
    QCOMPARE(seenText, text);
    QCOMPARE(seenIcon, icon);
    // The box's text() gives back the same string in any format, so this check is what shows that
    // tags and entities are not rendered.
    QCOMPARE(seenFormat, Qt::PlainText);
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(buttonCount, qsizetype(1));
}

QTEST_MAIN(TestMessageBoxReporter)
#include "tst_messageboxreporter.moc"
