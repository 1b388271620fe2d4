#include "tests_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "case_text.h"
#include "check_messages.h"
#include "row_format.h"
#include "tests_menu.h"

namespace {

enum column { kName, kVerdict, kInbox, kExpected, kActual, kColumns };

QString valuesText(const std::vector<std::int32_t>& values, std::string (*row)(std::int32_t)) {
    QStringList parts;
    for (const std::int32_t value : values) {
        parts << QString::fromStdString(row(value));
    }
    return parts.join(u' ');
}

}  // namespace

CTestsDlg::CTestsDlg(const check::program_result& result,
                     const std::vector<check::test_case>& cases, QWidget* parent)
    : QDialog(parent), m_result(result), m_cases(cases) {
    setObjectName(QStringLiteral("testsDialog"));
    setWindowTitle(QString::fromUtf8(tests_texts::kDialogTitle));

    auto* summary = new QLabel(QString::fromUtf8(tests_texts::summary(result.passed, cases.size()).c_str()), this);
    summary->setObjectName(QStringLiteral("testsSummary"));

    m_table = new QTableWidget(static_cast<int>(cases.size()), kColumns, this);
    m_table->setObjectName(QStringLiteral("testsTable"));
    m_table->setHorizontalHeaderLabels({QString::fromUtf8(tests_texts::kCaseColumn),
                                        QString::fromUtf8(tests_texts::kResultColumn),
                                        QString::fromUtf8(tests_texts::kInboxColumn),
                                        QString::fromUtf8(tests_texts::kExpectedColumn),
                                        QString::fromUtf8(tests_texts::kActualColumn)});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const check::case_outcome& outcome = result.cases[i];
        const int row = static_cast<int>(i);
        const auto cell = [this, row](int columnIndex, const QString& text) {
            m_table->setItem(row, columnIndex, new QTableWidgetItem(text));
        };
        cell(kName, QString::fromStdString(cases[i].name));
        cell(kVerdict, QString::fromUtf8(outcome.passed ? check::messages::kPass
                                                        : check::messages::kFail));
        cell(kInbox, valuesText(cases[i].inbox, inboxRow));
        cell(kExpected, valuesText(cases[i].outbox, outboxRow));
        cell(kActual, valuesText(outcome.passed ? cases[i].outbox : outcome.outbox, outboxRow));
        if (!outcome.passed) {
            m_table->item(row, kVerdict)->setForeground(Qt::red);
        }
    }
    m_table->resizeColumnsToContents();

    m_details = new QPlainTextEdit(this);
    m_details->setObjectName(QStringLiteral("testsDetails"));
    m_details->setReadOnly(true);
    m_details->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_details->setMaximumHeight(m_details->fontMetrics().lineSpacing() * 8);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_load = buttons->addButton(QString::fromUtf8(tests_texts::kLoadCase),
                                QDialogButtonBox::ActionRole);
    m_load->setObjectName(QStringLiteral("loadCaseButton"));
    m_load->setEnabled(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_load, &QPushButton::clicked, this, &CTestsDlg::chooseSelected);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &CTestsDlg::showDetails);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &CTestsDlg::chooseSelected);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(m_table);
    layout->addWidget(m_details);
    layout->addWidget(buttons);
    resize(720, 420);

    // The first failed case is the one a learner wants to see.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (!result.cases[i].passed) {
            m_table->selectRow(static_cast<int>(i));
            break;
        }
    }
}

void CTestsDlg::showDetails() {
    const int row = m_table->currentRow();
    const bool any = row >= 0 && !m_table->selectedItems().isEmpty();
    m_load->setEnabled(any);
    if (!any) {
        m_details->clear();
        return;
    }
    const auto i = static_cast<std::size_t>(row);
    const check::case_outcome& outcome = m_result.cases[i];
    const std::string text =
        m_cases[i].name + " (" + m_cases[i].origin + ")\n" +
        (outcome.passed ? std::string(check::messages::kPass) + "\n"
                        : check::failureText(m_cases[i], outcome));
    m_details->setPlainText(QString::fromStdString(text));
}

void CTestsDlg::chooseSelected() {
    const int row = m_table->currentRow();
    if (row < 0) {
        return;
    }
    m_chosen = static_cast<std::size_t>(row);
    accept();
}
