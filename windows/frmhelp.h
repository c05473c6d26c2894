#pragma once

#include "engine/reporter.h"
#include "windows/messageboxreporter.h"
#include "windows/plaindialog.h"

#include <cstdint>

class PageLabel;
class QLabel;
class QLineEdit;
class QPushButton;

// The help window: six pages of usage notes paged with Prev and Next, and a box that turns an
// error code typed into it into the code's explanation.
class FrmHelp : public PlainDialog
{
    Q_OBJECT
public:
    // The explanations of error codes go to reporter; without one, to modal message boxes.
    explicit FrmHelp(QWidget *parent = nullptr, engine::Reporter *reporter = nullptr);
    ~FrmHelp() override;

    // Shows page `page` (1 to 6); any other number leaves the page text as it is.
    void ChangePage(const int16_t &page);
    // Appends one line, ended by CR LF, to the page text.
    void AddLabel(const QString &Txt);

    int16_t currentPage() const { return CurrentPage; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void openWindow();
    void onCmdNextClick();
    void onCmdPrevClick();
    void onTxtErrorCodeKey(bool down, int key);
    void onTxtErrorCodeKeyUp(int key);

    ReporterOrMessageBoxes m_reporter;
    int16_t CurrentPage = 1;
    bool m_enterWentDown = false;

    PageLabel *Label = nullptr;
    QPushButton *CmdPrev = nullptr;
    QPushButton *CmdNext = nullptr;
    QPushButton *OKButton = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *TxtErrorCode = nullptr;
};
