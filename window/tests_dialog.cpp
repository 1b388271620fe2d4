/*
 * Shows a run's cases in a table with the selected case's report below, and lets one be chosen for
 * loading. A row's number serves as the index of its case, so the rows must stay in the order of
 * the run. Selecting a row fills the report; the load button or a double click stores the row and
 * accepts the dialog, while Close rejects it with nothing chosen. The run is kept by reference and
 * read again at each selection, so it must outlive the dialog.
 */
#include "tests_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "framework/theme.h"
#include "session_texts.h"
#include "tests_menu.h"

namespace {

// The order must match the header labels set in the constructor; kColumns stands last and so gives
// the number of columns.
enum column { kName, kVerdict, kInbox, kExpected, kActual, kColumns };

}  // namespace

tests_dialog::tests_dialog(const case_run& run, QWidget* parent) : QDialog(parent), m_run(run) {
    setObjectName(QStringLiteral("testsDialog"));
    setWindowTitle(QString::fromStdString(resultsTitle(run)));

    auto* summary = new QLabel(QString::fromStdString(casesSummary(run)), this);
    summary->setObjectName(QStringLiteral("testsSummary"));

    const std::vector<case_row> rows = caseRows(run);
    m_table = new QTableWidget(static_cast<int>(rows.size()), kColumns, this);
    m_table->setObjectName(QStringLiteral("testsTable"));
    m_table->setHorizontalHeaderLabels({QString::fromUtf8(session_texts::kCaseColumn),
                                        QString::fromUtf8(session_texts::kResultColumn),
                                        QString::fromUtf8(session_texts::kInboxColumn),
                                        QString::fromUtf8(session_texts::kExpectedColumn),
                                        QString::fromUtf8(session_texts::kActualColumn)});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const case_row& shown = rows[i];
        const int row = static_cast<int>(i);
        const auto cell = [this, row](int columnIndex, const std::string& text) {
            // The table takes ownership of the item.
            m_table->setItem(row, columnIndex, new QTableWidgetItem(QString::fromStdString(text)));
        };
        cell(kName, shown.name);
        cell(kVerdict, shown.verdict);
        cell(kInbox, shown.inbox);
        cell(kExpected, shown.expected);
        cell(kActual, shown.actual);
        if (!shown.passed) {
            // item() returns null for a cell that was never filled, so the verdict has to be set
            // before it is coloured.
            m_table->item(row, kVerdict)->setForeground(currentMarks().failed);
        }
    }
    m_table->resizeColumnsToContents();

    m_details = new QPlainTextEdit(this);
    m_details->setObjectName(QStringLiteral("testsDetails"));
    m_details->setReadOnly(true);
    m_details->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // At most about eight lines of the fixed font, measured after that font is set; a longer
    // report scrolls.
    m_details->setMaximumHeight(m_details->fontMetrics().lineSpacing() * 8);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_load =
        buttons->addButton(QString::fromUtf8(tests_texts::kLoadCase), QDialogButtonBox::ActionRole);
    m_load->setObjectName(QStringLiteral("loadCaseButton"));
    // Stays disabled until showDetails() finds a selected row.
    m_load->setEnabled(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_load, &QPushButton::clicked, this, &tests_dialog::chooseSelected);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &tests_dialog::showDetails);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &tests_dialog::chooseSelected);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(m_table);
    layout->addWidget(m_details);
    layout->addWidget(buttons);
    resize(720, 420);

    // Comes after the connections, so that this first selection already fills the report and
    // enables the button. Without a case to show, both stay empty and disabled.
    if (const std::optional<std::size_t> shown = firstShownCase(run)) {
        m_table->selectRow(static_cast<int>(*shown));
    }
}

void tests_dialog::showDetails() {
    const int row = m_table->currentRow();
    // The current row can outlast its selection, so both are checked.
    const bool any = row >= 0 && !m_table->selectedItems().isEmpty();
    m_load->setEnabled(any);
    if (!any) {
        m_details->clear();
        return;
    }
    m_details->setPlainText(
        QString::fromStdString(caseReport(m_run, static_cast<std::size_t>(row))));
}

void tests_dialog::chooseSelected() {
    const int row = m_table->currentRow();
    if (row < 0) {
        return;
    }
    // Stored before accept(), so the caller finds the case as soon as the dialog ends.
    m_chosen = static_cast<std::size_t>(row);
    accept();
}
