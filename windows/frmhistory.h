#pragma once

#include "history/historykeeper.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The list of earlier formulas and their answers, newest at the bottom. Enter or a double
// click takes the selected formula; Ctrl+C copies its answer, Ctrl+Shift+C its formula;
// Delete removes it. Shown beside the calculator, not modal: whoever changes the history
// calls refresh().
class FrmHistory : public QDialog
{
    Q_OBJECT
public:
    explicit FrmHistory(history::HistoryKeeper &keeper, QWidget *parent = nullptr);

    // Lists the history again, as the keeper now holds it; the filter stays.
    void refresh();

    // The formula taken with Enter or a double click; empty when none was.
    const QString &chosenFormula() const { return m_chosen; }

    // Shown for an entry whose formula gave no answer.
    static QString noAnswerText();
    // Shown when the chosen formula is too long to put into the formula box.
    static QString tooLongText(const std::string &formula);
    // Shown when Ctrl+C finds no answer to copy.
    static QString noAnswerCopiedText();

signals:
    // Enter or a double click took this formula.
    void formulaChosen(const QString &formula);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void createControls();
    void createKeys();
    void fillList();
    void applyFilter();
    bool matches(const history::HistoryEntry &entry, const QString &filter) const;
    void selectNewestShown();
    int selectedIndex() const;
    bool typeIntoFilter(const QKeyEvent &event);
    bool onListKey(const QKeyEvent &event);
    bool onFilterKey(const QKeyEvent &event);
    void takeSelected();
    void copySelectedAnswer();
    void copySelectedFormula();
    void removeSelected();
    void onClearClick();
    void onKeepToggled(bool keep);

    history::HistoryKeeper &m_keeper;
    QString m_chosen;
    std::optional<QString> m_filtered; // the filter the list shows
    QLineEdit *TxtFilter = nullptr;
    QTreeWidget *LstHistory = nullptr;
    QLabel *LabelStatus = nullptr;
    QCheckBox *ChkKeep = nullptr;
    QPushButton *CmdClear = nullptr;
    QPushButton *CmdClose = nullptr;
};
