#pragma once

#include "engine/reporter.h"
#include "formulas/formulastore.h"

#include <QFuture>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QThreadPool;
class QWidget;

// The formula editor's OK beside its window. The save reads the file again, merges,
// normalises all 100 slots and writes: with long formulas that takes seconds, and another
// program's save may hold the file for a few more. Meanwhile the window keeps painting.
namespace formulasave {

// Messages told away from the window's thread, shown on it afterwards in the order told.
class HeldMessages : public engine::Reporter
{
public:
    void show(const std::string &text, bool informationIcon) override;
    void showNumberedError(int16_t code, const std::string &text) override;
    void showTo(engine::Reporter &reporter) const;

private:
    struct Held
    {
        std::string text;
        bool informationIcon = false;
        std::optional<int16_t> code;
    };
    std::vector<Held> m_held;
};

struct Outcome
{
    bool saved = false;
    std::array<std::string, formulas::kSlotCount> written; // once saved
    HeldMessages messages;
};

// OK's save of working into a copy of store, on pool. The store and the texts are read there:
// the caller changes neither until the future has finished. A stop set meanwhile ends the save
// before it writes.
QFuture<Outcome> start(QThreadPool &pool, const formulas::FormulaStore &store,
                       const std::array<std::string, formulas::kSlotCount> &working,
                       const std::string &ansText, std::shared_ptr<std::atomic<bool>> stop);

// Returns once future has finished, the window's events going on meanwhile. For a moment the
// user's input waits, so that a quick save changes nothing on the screen; then every control
// of window but stays is held and the pointer shows the wait, and stays (the editor's Cancel)
// and the close box can ask for the stop.
void waitBeside(QWidget &window, QWidget &stays, const QFuture<Outcome> &future);

} // namespace formulasave
