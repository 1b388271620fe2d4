#include "dialog_templates.h"

#include "resource.h"

namespace {

using enum control_kind;

// A taller form gives its extra height to the lists: the mailbox list takes all of it, the
// inbox and outbox lists half each, the outbox moving down by the inbox's half.
constexpr vertical_stretch kUpperHalf{0, 50};
constexpr vertical_stretch kLowerHalf{50, 0};
constexpr vertical_stretch kLowerHalfList{50, 50};
constexpr vertical_stretch kWhole{0, 100};
// A lower form closes the gaps of the middle column too, all at about the same pace.
constexpr vertical_stretch kRiseSome{42, 0};
constexpr vertical_stretch kRiseMore{69, 0};
constexpr vertical_stretch kRiseMost{83, 0};

// Template order is the tab order. A static text names the control given last.
constexpr control_template kFormControls[] = {
    {IDC_ZERO_LIGHT, leftTextCheckBox, "Zero Light", 133, 34, 48, 10, "zeroLight", true},
    {IDC_POSITIVE_LIGHT, checkBox, "Positive Light", 203, 34, 58, 10, "positiveLight", true},
    {IDC_STATIC, staticText, "Calculator Display", 164, 23, 57, 8, "calculatorDisplayLabel", false,
     IDC_CALCULATOR_DISPLAY},
    {IDC_STATIC, staticText, "Mailboxes", 335, 7, 32, 8, "mailboxesLabel", false, IDC_MAILBOX_LIST},
    {IDC_STATIC, staticText, "Outbox", 33, 116, 24, 8, "outboxLabel", false, IDC_OUTBOX_LIST,
     kLowerHalf},
    {IDC_CALCULATOR_DISPLAY, edit, "", 172, 50, 40, 14, "calculatorDisplay", false},
    {IDC_INBOX_LIST, listBox, nullptr, 20, 14, 48, 81, "inboxList", false, 0, kUpperHalf},
    {IDC_OUTBOX_LIST, listBox, nullptr, 20, 124, 48, 81, "outboxList", false, 0, kLowerHalfList},
    {IDC_MAILBOX_LIST, listBox, nullptr, 328, 15, 48, 191, "mailboxList", false, 0, kWhole},
    {IDC_INSTRUCTION_COUNTER,
     edit,
     "",
     172,
     110,
     40,
     14,
     "instructionCounter",
     false,
     0,
     {},
     kRiseSome},
    {IDC_STEP, pushButton, "Step", 167, 178, 50, 14, "stepButton", false, 0, {}, kRiseMost},
    {IDC_RUN, pushButton, "Run", 167, 149, 50, 14, "runButton", false, 0, {}, kRiseMore},
    {IDC_STATIC,
     staticText,
     kInstructionCounterLabel,
     162,
     102,
     60,
     8,
     "instructionCounterLabel",
     false,
     IDC_INSTRUCTION_COUNTER,
     {},
     kRiseSome},
    {IDC_STATIC, staticText, "Inbox", 34, 7, 18, 8, "inboxLabel", false, IDC_INBOX_LIST},
};

constexpr control_template kAboutControls[] = {
    {IDC_STATIC, icon, nullptr, 11, 17, 20, 20, "aboutIcon", false},
    {IDC_STATIC, staticText, kAboutText, 40, 10, 119, 8, "aboutText", false},
    {IDOK, defaultPushButton, "OK", 178, 7, 32, 14, "okButton", false},
};

constexpr dialog_template kForm{IDD_BRIMLOW_FORM, nullptr, 383,          213,
                                "MS Sans Serif",  8,       kFormControls};
constexpr dialog_template kAbout{IDD_ABOUTBOX,  kAboutCaption, 217, 55, "MS Sans Serif", 8,
                                 kAboutControls};

}  // namespace

const dialog_template& formTemplate() {
    return kForm;
}
const dialog_template& aboutTemplate() {
    return kAbout;
}
