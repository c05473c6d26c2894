#include "windows/frmhelp.h"

#include "windows/accessiblenames.h"
#include "windows/dialogtools.h"
#include "windows/errorcodelookup.h"
#include "windows/helppages.h"
#include "windows/pagelabel.h"
#include "windows/singlelinepaste.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include <utility>

using namespace dialogs;

namespace {

QString pageText(int page)
{
    QString text;
    for (const QString &line : helpPageLines(page))
        text += line + QStringLiteral("\r\n");
    return text;
}

// The largest fixed-pitch size at which every page fits the label without being cut off. A
// fixed pitch keeps the padded columns of the pages lined up; faces with compact lines come
// first, the system's own fixed-pitch font (often with roomy lines) last.
QFont pageFont(QSize labelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"),
                      font.family()});
    for (qreal size = 9.0; size > 6.0; size -= 0.5) {
        font.setPointSizeF(size);
        bool fits = true;
        for (int page = 1; page <= kHelpPageCount && fits; ++page)
            fits = PageLabel::textHeight(pageText(page), font, labelSize.width()) <=
                   labelSize.height();
        if (fits)
            return font;
    }
    font.setPointSizeF(6.0);
    return font;
}

// The window's icon, a white question mark on a navy disc, is drawn here rather than kept as
// a picture file.
QIcon helpIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(pixmap);
}

} // namespace

FrmHelp::FrmHelp(QWidget *parent, engine::Reporter *reporter)
    : PlainDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_reporter(reporter, this)
{
    setObjectName(QStringLiteral("FrmHelp"));
    setFixedSize(pixelsFromTwips(5430), pixelsFromTwips(7245));
    setWindowIcon(helpIcon());
    createControls();
    TxtErrorCode->setAccessibleName(QStringLiteral("ErrorCode"));
    accessible::nameAfterCaptions(*this);
    useDialogFont(*this);
}

FrmHelp::~FrmHelp() = default;

void FrmHelp::createControls()
{
    Label = new PageLabel(this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setGeometry(rectFromTwips(120, 120, 5175, 6735));
    Label->setFont(pageFont(Label->size()));
    CmdPrev = makeButton(this, QStringLiteral("CmdPrev"), QStringLiteral("Prev"),
                         rectFromTwips(120, 6960, 735, 255));
    CmdNext = makeButton(this, QStringLiteral("CmdNext"), QStringLiteral("Next"),
                         rectFromTwips(960, 6960, 735, 255));
    OKButton = makeButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"),
                          rectFromTwips(1800, 6960, 1215, 255));
    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("ErrorCode"),
                       rectFromTwips(3480, 6960, 735, 255));
    TxtErrorCode = makeTextBox(this, QStringLiteral("TxtErrorCode"), QString(),
                               rectFromTwips(4320, 6960, 615, 285));
    TxtErrorCode->installEventFilter(this);
    singlelinepaste::install(TxtErrorCode, false);
    connect(CmdPrev, &QPushButton::clicked, this, &FrmHelp::onCmdPrevClick);
    connect(CmdNext, &QPushButton::clicked, this, &FrmHelp::onCmdNextClick);
    connect(OKButton, &QPushButton::clicked, this, &FrmHelp::accept);
}

void FrmHelp::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        openWindow();
    PlainDialog::showEvent(event);
}

void FrmHelp::openWindow()
{
    setWindowTitle(QStringLiteral("Quorvane calculator Help Version: ") +
                   QLatin1String(kHelpVersion));
    CurrentPage = 1;
    ChangePage(CurrentPage);
    centreOnScreen(*this);
}

void FrmHelp::ChangePage(const int16_t &page)
{
    if (page < 1 || page > kHelpPageCount)
        return;
    Label->clear();
    for (const QString &line : helpPageLines(page))
        AddLabel(line);
    // The page is read out as its description: a name of 30 lines would be no name.
    Label->setAccessibleName(QStringLiteral("Help page %1").arg(page));
    Label->setAccessibleDescription(Label->text());
}

void FrmHelp::AddLabel(const QString &Txt)
{
    Label->setText(Label->text() + Txt + QStringLiteral("\r\n"));
}

void FrmHelp::onCmdNextClick()
{
    if (CurrentPage < kHelpPageCount)
        ++CurrentPage;
    ChangePage(CurrentPage);
}

void FrmHelp::onCmdPrevClick()
{
    if (CurrentPage > 1)
        --CurrentPage;
    ChangePage(CurrentPage);
}

bool FrmHelp::eventFilter(QObject *watched, QEvent *event)
{
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (watched == TxtErrorCode && keyEvent) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A held key repeats its release too; the lookup runs once, when the key comes up.
        if (!key->isAutoRepeat())
            onTxtErrorCodeKey(event->type() == QEvent::KeyPress, key->key());
    }
    return PlainDialog::eventFilter(watched, event);
}

// Only an Enter that went down in this box counts when it comes up. The Enter that closes the
// explanation box goes down there and comes up here; taken for a new lookup, it would open the
// explanation again at once, and Enter could never dismiss it.
void FrmHelp::onTxtErrorCodeKey(bool down, int key)
{
    if (down) {
        if (isEnterKey(key))
            m_enterWentDown = true;
        return;
    }
    if (isEnterKey(key) && !std::exchange(m_enterWentDown, false))
        return;
    onTxtErrorCodeKeyUp(key);
}

void FrmHelp::onTxtErrorCodeKeyUp(int key)
{
    if (!isEnterKey(key))
        return;
    if (const std::optional<int16_t> code = errorCodeFromEntry(TxtErrorCode->text()))
        FindErrorCode(*code, m_reporter.get());
}
