#pragma once

#include "engine/reporter.h"

#include <memory>

class QWidget;

// Shows the engine's messages as modal message boxes titled "Quorvane" with one OK button.
// show() returns only when the user has closed the box, so the calculation waits for it.
class MessageBoxReporter : public engine::Reporter
{
public:
    explicit MessageBoxReporter(QWidget *parent = nullptr) : m_parent(parent) {}
    void show(const std::string &text, bool informationIcon) override;

private:
    QWidget *m_parent;
};

// Where a window's messages go: the reporter it was handed, or message boxes over the window
// when it was handed none.
class ReporterOrMessageBoxes
{
public:
    ReporterOrMessageBoxes(engine::Reporter *given, QWidget *window)
        : m_own(given ? nullptr : std::make_unique<MessageBoxReporter>(window)),
          m_reporter(given ? *given : *m_own)
    {}

    engine::Reporter &get() const { return m_reporter; }

private:
    std::unique_ptr<MessageBoxReporter> m_own;
    engine::Reporter &m_reporter;
};
