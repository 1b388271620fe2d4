/*
 * Finds what changed between two moments: begin stores the form and the leading mailboxes, and end
 * compares the present state with them and fills m_record. Without a begin first, the comparison
 * has no meaningful base.
 */
#include "change_tracker.h"

#include <algorithm>

void change_tracker::begin(const form_variables& form, const std::vector<std::int32_t>& mailboxes) {
    m_formBefore = form;
    // Copies at most kChangeable mailboxes; a change beyond them goes unnoticed.
    m_mailboxesBeforeCount = std::min(mailboxes.size(), instruction::kChangeable);
    std::copy_n(mailboxes.begin(), m_mailboxesBeforeCount, m_mailboxesBefore.begin());
}

bool change_tracker::mailboxesChanged(const std::vector<std::int32_t>& mailboxes) const {
    // Compares only mailboxes present both then and now, so a changed length alone is no change.
    const std::size_t count = std::min(m_mailboxesBeforeCount, mailboxes.size());
    return !std::equal(mailboxes.begin(), mailboxes.begin() + static_cast<std::ptrdiff_t>(count),
                       m_mailboxesBefore.begin());
}

void change_tracker::end(const form_variables& form, const std::vector<std::int32_t>& mailboxes) {
    // The record is reused, so the previous list must go first.
    m_record.mailboxes.clear();
    const std::size_t count = std::min(m_mailboxesBeforeCount, mailboxes.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (mailboxes[i] != m_mailboxesBefore[i]) {
            m_record.mailboxes.push_back(static_cast<std::int32_t>(i));
        }
    }
    m_record.calculator = form.m_calculatorDisplay != m_formBefore.m_calculatorDisplay;
    m_record.zeroLight = form.m_zeroLight != m_formBefore.m_zeroLight;
    m_record.positiveLight = form.m_positiveLight != m_formBefore.m_positiveLight;
}
