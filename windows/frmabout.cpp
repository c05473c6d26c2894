#include "windows/frmabout.h"

#include "engine/numbertext.h"
#include "windows/aboutshape.h"
#include "windows/accessiblenames.h"
#include "windows/clicklabel.h"
#include "windows/dialogtools.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>

#include <algorithm>

using namespace dialogs;

namespace {

// The maker's forum page and one-line notice: the project's own, on a domain reserved for
// examples, so that the link leads nowhere unintended.
constexpr const char *kMakerPage = "https://quorvane.example.org/forum";
constexpr const char *kMakerNotice = "Quorvane, a formula calculator";
constexpr const char *kLucidaConsole = "Lucida Console";

void setTextColour(QLabel *label, QColor colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QPointF twipsFromPixels(QPointF pixels)
{
    return pixels * kTwipsPerPixel;
}

} // namespace

// Keeps the picture in the program when the windows library is linked in statically.
static void initialiseDialogResources()
{
    Q_INIT_RESOURCE(dialogs);
}

FrmAbout::FrmAbout(QWidget *parent, engine::Reporter *reporter)
    : PlainDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_reporter(reporter, this)
{
    initialiseDialogResources();
    setObjectName(QStringLiteral("FrmAbout"));
    setFixedSize(pixelsFromTwips(4500), pixelsFromTwips(3270));
    createControls();
    useDialogFont(*this);
    openWindow();
    Image1->setAccessibleName(QStringLiteral("Picture"));
    LabelContect->setAccessibleName(QStringLiteral("Web page of Tobrin on Veldhub"));
    accessible::nameAfterCaptions(*this);
}

FrmAbout::~FrmAbout() = default;

void FrmAbout::createControls()
{
    Image1 = makeLabel(this, QStringLiteral("Image1"), QString(),
                       rectFromTwips(-1680, -240, 6750, 5355));
    Image1->setPixmap(QPixmap(QStringLiteral(":/dialogs/about.jpg")));
    Image1->installEventFilter(this);
    createLabels();
    LabelContect = new ClickLabel(this);
    LabelContect->setObjectName(QStringLiteral("LabelContect"));
    LabelContect->setGeometry(rectFromTwips(1320, 1680, 375, 375));
    LabelContect->setCursor(Qt::CrossCursor);
    connect(LabelContect, &ClickLabel::clicked, this, &FrmAbout::onLabelContectClick);
    Cmdclose = makeButton(this, QStringLiteral("Cmdclose"), QStringLiteral("Close"),
                          rectFromTwips(1680, 2520, 1095, 375));
    connect(Cmdclose, &QPushButton::clicked, this, &FrmAbout::accept);
}

void FrmAbout::createLabels()
{
    Label2 =
        makeLabel(this, QStringLiteral("Label2"), QString(), rectFromTwips(480, 360, 3495, 735));
    setTextColour(Label2, QColor(0, 0, 128));
    Label2->setFont(fontOrFixedPitch(QLatin1String(kLucidaConsole), 8.25, false));
    Label3 = makeLabel(this, QStringLiteral("Label3"),
                       QStringLiteral("<--Click here to Contect Tobrin                        on "
                                      "Veldhub"),
                       rectFromTwips(1800, 1680, 3255, 495));
    Label3->setWordWrap(true);
    Label1 = makeLabel(this, QStringLiteral("Label1"), QLatin1String(kMakerNotice),
                       rectFromTwips(120, 2880, 4095, 255));
    setTextColour(Label1, QColor(128, 64, 0));
    Label1->setFont(fontOrFixedPitch(QLatin1String(kLucidaConsole), 8.25, false));
}

void FrmAbout::openWindow()
{
    setMask(aboutOutline());
    Image1->lower();
    Label2->setText(QStringLiteral("Quorvane\r\nMirabex\r\nBy Tobrin"));
    Label2->setFont(fontOrFixedPitch(QLatin1String(kLucidaConsole), 12, true));
    // Lucida Console's three lines just fill the label; a stand-in font with taller lines
    // gets the height it needs, so that the last line is not cut off.
    Label2->resize(Label2->width(), std::max(Label2->height(), Label2->sizeHint().height()));
    QFont notice = Label1->font();
    notice.setBold(true);
    Label1->setFont(notice);
}

void FrmAbout::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        centreOnScreen(*this);
    PlainDialog::showEvent(event);
}

bool FrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Image1)
        return PlainDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        onImage1MouseDown(twipsFromPixels(static_cast<QMouseEvent *>(event)->position()));
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        onImage1MouseMove(mouse->buttons(), twipsFromPixels(mouse->position()));
        return true;
    }
    return PlainDialog::eventFilter(watched, event);
}

void FrmAbout::onImage1MouseDown(QPointF twips)
{
    PressX = float(twips.x());
    // The picture lies within a few thousand twips of the box, so a press always fits.
    PressY = engine::roundToInt16(twips.y()).value_or(PressY);
}

void FrmAbout::onImage1MouseMove(Qt::MouseButtons buttons, QPointF twips)
{
    if (buttons != Qt::LeftButton)
        return;
    move(draggedTopLeft(pos(), PressX, PressY, twips));
}

void FrmAbout::onLabelContectClick()
{
    // Qt hands the address to the desktop's own opener; no command line is put together here.
    // When no browser can be started the box says so and stays open.
    if (!QDesktopServices::openUrl(QUrl(QLatin1String(kMakerPage))))
        m_reporter.get().show(std::string("The web page ") + kMakerPage + " could not be opened.",
                              true);
}
