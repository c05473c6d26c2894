#pragma once

#include "engine/reporter.h"
#include "windows/messageboxreporter.h"
#include "windows/plaindialog.h"

#include <cstdint>

class ClickLabel;
class QLabel;
class QPushButton;

// The about box: frameless, with a rounded outline, moved by dragging its picture, and with a
// hot spot that opens the maker's web page.
class FrmAbout : public PlainDialog
{
    Q_OBJECT
public:
    // A web page that cannot be opened is reported to reporter; without one, in a message box.
    explicit FrmAbout(QWidget *parent = nullptr, engine::Reporter *reporter = nullptr);
    ~FrmAbout() override;

    float pressX() const { return PressX; }
    int16_t pressY() const { return PressY; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createLabels();
    void openWindow();
    void onImage1MouseDown(QPointF twips);
    void onImage1MouseMove(Qt::MouseButtons buttons, QPointF twips);
    void onLabelContectClick();

    ReporterOrMessageBoxes m_reporter;
    // Where the picture was last pressed, in twips relative to the picture.
    float PressX = 0;
    int16_t PressY = 0;

    QLabel *Image1 = nullptr;
    QLabel *Label2 = nullptr;
    ClickLabel *LabelContect = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Cmdclose = nullptr;
    QLabel *Label1 = nullptr;
};
