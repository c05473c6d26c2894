#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace plotjobs {
class JobRunner;
}

// "Working out... n of N points" and a Cancel button, shown while a job of runner has been
// running for a moment; quick jobs come and go without it.
class BusyRow : public QWidget
{
    Q_OBJECT
public:
    BusyRow(plotjobs::JobRunner &runner, const QString &name, QWidget *parent = nullptr);

    QString text() const;

signals:
    // Cancel was pressed.
    void cancelled();

private:
    void showProgress();

    plotjobs::JobRunner &m_runner;
    QLabel *m_text = nullptr;
    QPushButton *m_cancel = nullptr;
    QTimer *m_delay = nullptr;
    QTimer *m_poll = nullptr;
};
