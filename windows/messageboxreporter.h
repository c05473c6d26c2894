#pragma once

#include "engine/reporter.h"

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
