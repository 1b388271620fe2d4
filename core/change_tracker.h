#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "instruction.h"
#include "machine_display.h"

// What the last Step, Step Back, Run or Continue changed on the form, from the moment the
// press began to the moment it ended.
struct change_record {
    std::vector<std::int32_t> mailboxes;  // ascending
    bool calculator = false;
    bool zeroLight = false;
    bool positiveLight = false;

    bool operator==(const change_record&) const = default;
};

// Keeps the form and the changeable mailboxes as a press found them, and compares when it
// ends.
class change_tracker {
  public:
    void begin(const form_variables& form, const std::vector<std::int32_t>& mailboxes);
    // Since begin.
    bool mailboxesChanged(const std::vector<std::int32_t>& mailboxes) const;
    void end(const form_variables& form, const std::vector<std::int32_t>& mailboxes);
    // A refused press changes nothing.
    void clear() { m_record = {}; }

    const change_record& last() const { return m_record; }

  private:
    std::array<std::int32_t, instruction::kChangeable> m_mailboxesBefore{};
    std::size_t m_mailboxesBeforeCount = 0;
    form_variables m_formBefore;
    change_record m_record;
};
