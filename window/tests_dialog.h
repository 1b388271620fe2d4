#pragma once

#include <QDialog>

#include <optional>
#include <vector>

#include "case_runs.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The results of the Tests menu: a row a case with its verdict, inbox and both outboxes,
// and the full report of the selected case. "Load Case" (or a double click) ends the
// dialog with that case chosen, for the learner to step through.
class tests_dialog final : public QDialog {
    Q_OBJECT

  public:
    explicit tests_dialog(const case_run& run, QWidget* parent = nullptr);

    // The case to load, once the dialog has ended with one.
    std::optional<std::size_t> chosenCase() const { return m_chosen; }

  private:
    void showDetails();
    void chooseSelected();

    const case_run& m_run;
    QTableWidget* m_table;
    QPlainTextEdit* m_details;
    QPushButton* m_load;
    std::optional<std::size_t> m_chosen;
};
