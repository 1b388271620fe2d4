#pragma once

#include <QWidget>

#include <vector>

#include "brimlow_doc.h"
#include "debug_session.h"
#include "framework/dialogs.h"
#include "framework/document_view.h"
#include "framework/list_control.h"
#include "machine.h"

// The machine form: the three lists, the calculator display with its lights, the
// instruction counter and the Step and Run buttons. It is the document's only view; the
// machine it shows is the debugging session's, and its buttons go to the session.
// Whatever the machine or the document changes reaches the controls at the next flush:
// before the next repaint, message box or dialog.
class CBrimlowView final : public QWidget, public machine_display {
    Q_OBJECT

  public:
    CBrimlowView(CBrimlowDoc& document, debug_session& session, ui_services& ui,
                 QWidget* parent = nullptr);

    CBrimlowDoc* GetDocument() const { return &m_document; }
    machine& cpu() { return m_session.cpu(); }

    void OnInitialUpdate();
    void OnUpdate();
    void OnStep();
    void OnRun();

    // The form's font in percent of the template's; the controls follow it.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    // The size of the form as the template places it, at the current zoom. A taller form
    // gives the extra height to its three lists, and a lower one takes it from them, down
    // to the minimum height.
    QSize templateSize() const { return m_templateSize; }

    // What the last action changed shows in amber until the next: mailbox rows, the
    // calculator display and each light.
    void showChanged(const change_record& parts);
    // Mailboxes with a breakpoint: a dot on their rows.
    void showBreakpoints(std::vector<int> mailboxes);

    // Brings every control up to date with the members and lists.
    void flushDisplay();

    // machine_display
    void show(const form_variables& variables) override;
    void refreshMailboxes() override {
        m_mailboxList.Rebuild();
        scheduleFlush();
    }
    void refreshInbox() override {
        m_inboxList.Rebuild();
        scheduleFlush();
    }
    void clearOutbox() override {
        m_outboxList.ResetContent();
        scheduleFlush();
    }
    void appendOutbox(std::int32_t value) override {
        m_outboxList.AddString(value);
        scheduleFlush();
    }
    void removeLastOutbox(std::span<const std::int32_t>) override {
        m_outboxList.RemoveLastString();
        scheduleFlush();
    }
    void message(machine_message, std::string_view text) override { message(text); }

    // Modal: returns once the user has closed it.
    void message(std::string_view text);

    list_box m_mailboxList;
    list_box m_outboxList;
    list_box m_inboxList;
    int m_zeroLight = 0;
    int m_positiveLight = 0;
    int m_calculatorDisplay = 0;
    int m_instructionCounter = 0;

  signals:
    void mailboxDoubleClicked(int mailbox);

  protected:
    void DoDataExchange(data_exchange& dx);
    void UpdateData(bool saveAndValidate);
    void resizeEvent(QResizeEvent* event) override;

  private:
    void scheduleFlush();
    void markCounter();
    list_box_control* mailboxControl() const;

    CBrimlowDoc& m_document;
    debug_session& m_session;
    ui_services& m_ui;
    bool m_fieldsPending = false;
    bool m_flushScheduled = false;
    bool m_markPending = false;
    int m_zoom = 100;
    QSize m_templateSize;
};
