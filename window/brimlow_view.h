#pragma once

#include <QWidget>

#include "brimlow_doc.h"
#include "framework/dialogs.h"
#include "framework/document_view.h"
#include "framework/list_control.h"
#include "machine.h"

// The machine form: the three lists, the calculator display with its lights, the
// instruction counter and the Step and Run buttons. It is the document's only view and
// owns the machine. Whatever the machine or the document changes reaches the controls
// at the next flush: before the next repaint, message box or dialog.
class CBrimlowView final : public QWidget, public machine_display {
    Q_OBJECT

  public:
    CBrimlowView(CBrimlowDoc& document, ui_services& ui, QWidget* parent = nullptr);

    CBrimlowDoc* GetDocument() const { return &m_document; }
    machine& GetMachine() { return m_machine; }

    void OnInitialUpdate();
    void OnUpdate();
    void OnStep() { m_machine.OnStep(); }
    void OnRun() { m_machine.OnRun(); }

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

  protected:
    void DoDataExchange(data_exchange& dx);
    void UpdateData(bool saveAndValidate);

  private:
    void scheduleFlush();
    void markCounter();

    CBrimlowDoc& m_document;
    ui_services& m_ui;
    machine m_machine;
    bool m_fieldsPending = false;
    bool m_flushScheduled = false;
    bool m_markPending = false;
};
