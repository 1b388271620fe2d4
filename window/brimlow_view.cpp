/*
 * Shows the machine on a form and passes its Step and Run buttons to the debugging session.
 * Changes arrive through show and the list calls, which store them and queue one flush on the
 * event loop. flushDisplay then writes the fields, the three lists and the counter's mark, in that
 * order; it can also be called directly when the form must be current at once. Layout is separate:
 * setZoom and resizeEvent place the controls from the template and the height at hand.
 */
#include "brimlow_view.h"

#include <QMetaObject>
#include <QResizeEvent>

#include "dialog_templates.h"
#include "framework/change_marks.h"
#include "framework/commands.h"
#include "resource.h"
#include "row_format.h"
#include "unexpected_failure.h"

namespace {

constexpr notify_entry<CBrimlowView> kMessageMap[] = {
    {BN_CLICKED, IDC_STEP, &CBrimlowView::OnStep},
    {BN_CLICKED, IDC_RUN, &CBrimlowView::OnRun},
};

// The list's row function takes two numbers; inbox and outbox rows are made from the second alone.
std::string inboxListRow(std::int32_t, std::int32_t value) {
    return inboxRow(value);
}
std::string outboxListRow(std::int32_t, std::int32_t value) {
    return outboxRow(value);
}

// The returned function keeps a reference and copies the values afresh at each call, so the
// container must outlive the list that holds it.
template <class Container>
list_box::source copyOf(const Container& values) {
    return
        [&values](std::vector<std::int32_t>& rows) { rows.assign(values.begin(), values.end()); };
}

}  // namespace

// The lists are declared before m_document and so are built before it, which is why they take
// their containers from the parameter. The outbox has no source to copy from: its rows come one at
// a time through appendOutbox.
CBrimlowView::CBrimlowView(CBrimlowDoc& document, debug_session& session, ui_services& ui,
                           QWidget* parent)
    : QWidget(parent),
      m_mailboxList(&mailboxRow, copyOf(document.m_mailboxes)),
      m_outboxList(&outboxListRow, {}),
      m_inboxList(&inboxListRow, copyOf(document.m_inbox)),
      m_document(document),
      m_session(session),
      m_ui(ui) {
    setObjectName(QStringLiteral("brimlowForm"));
    createControls(*this, formTemplate());
    bindNotifications<CBrimlowView>(*this, *this, kMessageMap);
    if (list_box_control* mailboxes = mailboxControl()) {
        // The mark shows the mailbox the counter names.
        mailboxes->setMarkDescription(QString::fromUtf8(kInstructionCounterLabel));
        mailboxes->setFlagDescription(QString::fromUtf8(kBreakpointDescription));
        mailboxes->setChangedDescription(QString::fromUtf8(kChangedDescription));
        connect(mailboxes, &list_box_control::rowDoubleClicked, this,
                &CBrimlowView::mailboxDoubleClicked);
    }
    setZoom(m_zoom);
}

void CBrimlowView::OnStep() {
    cli::whileDoing("pressing Step", [this] { m_session.pressStep(); });
}

void CBrimlowView::OnRun() {
    cli::whileDoing("pressing Run", [this] { m_session.pressRun(); });
}

void CBrimlowView::setZoom(int percent) {
    m_zoom = percent;
    const dialog_template& form = formTemplate();
    // Dividing by 100.0 keeps the fraction: 150 percent gives 1.5, where whole numbers would give
    // 1.
    setFont(dialogFont(QString::fromUtf8(form.fontFamily), form.pointSize, percent / 100.0));
    // This first placement, with no extra height, measures the template at the new font; the
    // limits and the final placement below depend on it.
    m_templateSize = placeControls(*this, form);
    // As wide as the template. Any height beyond it goes to the lists, and where the window
    // is lower they give up rows before the form has to scroll.
    setMinimumSize(m_templateSize.width(), leastHeight(*this, form, m_templateSize.height()));
    setMaximumSize(m_templateSize.width(), QWIDGETSIZE_MAX);
    // Inside a parent the form takes the parent's height, but no less than its minimum.
    const int wanted = parentWidget() != nullptr ? parentWidget()->height() : height();
    resize(m_templateSize.width(), std::max(wanted, minimumHeight()));
    // Placed again by hand, since resize sends no event at once when the size is unchanged or the
    // form is hidden. With a template 400 high and a form of 500, the extra is 100; with a form of
    // 350 it is -50.
    placeControls(*this, form, height() - m_templateSize.height());
}

void CBrimlowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The size is invalid until setZoom has first run, and before that there is no layout to
    // adjust.
    if (m_templateSize.isValid()) {
        placeControls(*this, formTemplate(),
                      std::max(minimumHeight(), height()) - m_templateSize.height());
    }
}

void CBrimlowView::showChanged(const change_record& parts) {
    if (list_box_control* list = mailboxControl()) {
        list->setChangedRows(parts.mailboxes);
    }
    const std::pair<int, bool> fields[] = {{IDC_CALCULATOR_DISPLAY, parts.calculator},
                                           {IDC_ZERO_LIGHT, parts.zeroLight},
                                           {IDC_POSITIVE_LIGHT, parts.positiveLight}};
    for (const auto& [id, changed] : fields) {
        if (QWidget* control = controlById(*this, id)) {
            // A light shows it on its edge, which holds the box and its text.
            QWidget* shown = control->parentWidget() != this ? control->parentWidget() : control;
            ::showChanged(*shown, changed);
        }
    }
}

void CBrimlowView::showBreakpoints(std::vector<int> mailboxes) {
    if (list_box_control* list = mailboxControl()) {
        list->setFlaggedRows(std::move(mailboxes));
    }
}

void CBrimlowView::DoDataExchange(data_exchange& dx) {
    DDX_Control(dx, IDC_MAILBOX_LIST, m_mailboxList);
    DDX_Control(dx, IDC_OUTBOX_LIST, m_outboxList);
    DDX_Control(dx, IDC_INBOX_LIST, m_inboxList);
    DDX_Check(dx, IDC_ZERO_LIGHT, m_zeroLight);
    DDX_Check(dx, IDC_POSITIVE_LIGHT, m_positiveLight);
    DDX_Text(dx, IDC_CALCULATOR_DISPLAY, m_calculatorDisplay);
    DDX_Text(dx, IDC_INSTRUCTION_COUNTER, m_instructionCounter);
}

void CBrimlowView::UpdateData(bool saveAndValidate) {
    // Nothing typed or ticked on the form is ever read back.
    if (!saveAndValidate) {
        data_exchange dx(*this);
        DoDataExchange(dx);
    }
}

void CBrimlowView::OnInitialUpdate() {
    m_session.initialUpdate();
}

void CBrimlowView::OnUpdate() {
    m_session.documentUpdated();
}

// Only the members change here. The controls follow at the flush, so several calls in a row cost
// one update and the last values win.
void CBrimlowView::show(const form_variables& variables) {
    m_zeroLight = variables.m_zeroLight ? 1 : 0;
    m_positiveLight = variables.m_positiveLight ? 1 : 0;
    m_calculatorDisplay = variables.m_calculatorDisplay;
    m_instructionCounter = variables.m_instructionCounter;
    m_fieldsPending = true;
    m_markPending = true;
    scheduleFlush();
}

// The box is modal, so the form is brought up to date before it opens. The length is passed along
// because a string_view need not end in a null.
void CBrimlowView::message(std::string_view text) {
    flushDisplay();
    m_ui.messageBox(window(), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void CBrimlowView::scheduleFlush() {
    // Three values appended to the outbox in one turn of the event loop queue a single flush.
    if (!m_flushScheduled) {
        m_flushScheduled = true;
        QMetaObject::invokeMethod(this, &CBrimlowView::flushDisplay, Qt::QueuedConnection);
    }
}

void CBrimlowView::flushDisplay() {
    // Cleared before the work, so that a change arriving during the flush can queue another. After
    // a direct call the queued one still comes, and finds the fields and the mark already done.
    m_flushScheduled = false;
    if (m_fieldsPending) {
        m_fieldsPending = false;
        UpdateData(false);
    }
    m_outboxList.flush();
    m_inboxList.flush();
    m_mailboxList.flush();
    // The mark waits until the mailbox list has been flushed, so that it is set on the current
    // rows.
    if (m_markPending) {
        m_markPending = false;
        markCounter();
    }
}

void CBrimlowView::markCounter() {
    if (list_box_control* list = m_mailboxList.control()) {
        list->setMarkedRow(m_instructionCounter);
    }
}

// Null when the form has no such control, so callers test the result.
list_box_control* CBrimlowView::mailboxControl() const {
    return qobject_cast<list_box_control*>(controlById(*this, IDC_MAILBOX_LIST));
}
