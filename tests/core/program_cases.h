/*
 * Supplies programs, a recording display and comparable snapshots for tests that drive the machine
 * along different paths. A program_case is copied into a loaded, whose machine works on those
 * copies and reports to an event_display. A test presses buttons through the loaded, then checks
 * the text of the display calls or takes a machine_state of the whole. Two states compare by what
 * the machines hold and the screen left behind, not by the calls that led there.
 */
#pragma once

// Programs that every test of Run's paths goes through: a named one for each thing that
// can go differently, and random ones, mostly of real instructions, with some values no
// assembler writes.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "machine.h"

namespace program_cases {

struct program_case {
    std::string name;
    mailbox_array mailboxes;
    inbox_queue inbox;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing parameter as its name
// instead of its raw bytes.
inline void PrintTo(const program_case& c, std::ostream* os) {
    *os << c.name;
}

// Mailboxes not listed hold 0, and a later pair for the same mailbox wins. Each index must be
// below size, so a program that uses mailbox 100 has to ask for more than the default 100.
inline mailbox_array program(std::initializer_list<std::pair<std::size_t, std::int32_t>> values,
                             std::size_t size = 100) {
    mailbox_array mailboxes(size, 0);
    for (const auto& [mailbox, value] : values) {
        mailboxes[mailbox] = value;
    }
    return mailboxes;
}

inline std::vector<program_case> namedPrograms() {
    // Names must be unique, since namedProgram returns the first match, and made of letters,
    // digits and underscores, since they also serve as test names. Cases built by program() have
    // at least 100 mailboxes; those written as a bare mailbox_array are as short as their list, so
    // {902, 902} has no mailbox 2 for the counter to reach.
    return {
        {"stop_at_once", program({}), {}},
        {"read_print_until_the_inbox_is_empty",
         program({{0, 901}, {1, 902}, {2, 600}}),
         {5, -1, 0, 499, -500}},
        {"runaway_branch", program({{0, 600}}), {}},
        {"add_overflows",
         program({{0, 510}, {1, 111}, {2, 310}, {3, 600}, {10, 400}, {11, 99}}),
         {}},
        {"subtract_overflows", program({{0, 510}, {1, 211}, {10, 600}, {11, 400}}), {}},
        {"store_writes_the_next_instruction",  // the STOP at 02 becomes a PRINT
         program({{0, 510}, {1, 302}, {10, 902}}),
         {}},
        {"store_into_its_own_mailbox", program({{0, 510}, {1, 301}, {2, 600}, {10, 600}}), {}},
        {"store_address_moves_a_load",
         program({{0, 511},
                  {1, 210},
                  {2, 310},
                  {3, 120},
                  {4, 405},
                  {5, 530},
                  {6, 708},
                  {7, 800},
                  {8, 600},
                  {11, 3},
                  {20, 30},
                  {33, 1}}),
         {}},
        {"values_outside_the_three_digits",
         program({{0, 510},
                  {1, 902},
                  {2, 511},
                  {3, 902},
                  {4, 512},
                  {5, 902},
                  {6, 413},
                  {7, 513},
                  {8, 902},
                  {9, 114},
                  {10, 1500},
                  {11, -3},
                  {12, 1000},
                  {13, 1234},
                  {14, 5}}),
         {}},
        {"extreme_values",
         program({{0, 510},
                  {1, 311},
                  {2, 511},
                  {3, 412},
                  {4, 512},
                  {5, 902},
                  {6, 110},
                  {10, INT_MAX},
                  {11, 0},
                  {12, INT_MIN}}),
         {}},
        {"negative_instruction", program({{0, 901}, {1, -5}}), {1}},
        {"instruction_above_999", program({{0, 1000}}), {}},
        {"in_out_without_read_or_print", program({{0, 903}}), {}},
        {"operand_beyond_a_short_file", mailbox_array{510, 0}, {}},
        {"branch_zero_beyond_a_short_file_taken", mailbox_array{710}, {}},
        {"branch_zero_beyond_a_short_file_not_taken", mailbox_array{501, 740, 1}, {}},
        {"branch_positive_beyond_a_short_file", mailbox_array{501, 850, 999}, {}},
        {"running_past_the_last_loaded_mailbox", mailbox_array{902, 902}, {}},
        {"empty_machine", mailbox_array{}, {}},
        {"long_file_runs_past_mailbox_99", program({{99, 902}, {100, 902}}, 102), {}},
        {"store_makes_a_short_file_operand_invalid", mailbox_array{503, 301, 0, 590}, {}},
    };
}

// One of the named programs, by its name.
inline program_case namedProgram(const std::string& name) {
    for (program_case& c : namedPrograms()) {
        if (c.name == name) {
            return c;
        }
    }
    // A misspelled name ends the test here instead of letting it go on with an empty program.
    throw std::out_of_range("no program is named " + name);
}

// Random programs, mostly of real instructions, with some values no assembler writes.
inline std::vector<program_case> randomPrograms() {
    // The fixed seed and plain % give the same programs on every call and platform, so random_17
    // in a failure message can be rebuilt. One draw more or less, or in another order, changes all
    // the programs after it.
    std::mt19937 random(20240607);
    const std::vector<std::int32_t> odd = {-1,   -5,   -500, -1000, 1000,    1001,
                                           1499, 1500, 1999, 5000,  INT_MAX, INT_MIN,
                                           900,  903,  950,  1,     99};
    // 100 stands three times among eight entries, so about three programs in eight have that size;
    // the others are shorter or, at 130, longer.
    const std::vector<std::size_t> sizes = {1, 3, 12, 50, 100, 100, 100, 130};
    std::vector<program_case> cases;
    for (int n = 0; n < 300; ++n) {
        const std::size_t size = sizes[random() % sizes.size()];
        mailbox_array mailboxes(size);
        for (std::int32_t& value : mailboxes) {
            // Of 20 picks, 14 give an operation with an operand, 3 give 901 or 902, 1 gives 0 and
            // 2 give an odd value.
            const unsigned pick = random() % 20;
            if (pick < 14) {
                const std::int32_t operation = 1 + static_cast<std::int32_t>(random() % 8);
                // Operands mostly inside the program, so that loops form.
                const std::int32_t operand =
                    static_cast<std::int32_t>(random() % std::min<std::size_t>(size + 2, 100));
                // The operand is drawn below size + 2, at most 100. With size 3 it is 0 to 4, so 3
                // and 4 lie just past the end; the cap keeps it to two digits, so it can't spill
                // into the operation: 7 and 4 give 704.
                value = operation * 100 + operand;
            } else if (pick < 17) {
                value = 901 + static_cast<std::int32_t>(random() % 2);
            } else if (pick < 18) {
                value = 0;
            } else {
                value = odd[random() % odd.size()];
            }
        }
        // From 0 to 11 values, so some programs start with an empty inbox.
        inbox_queue inbox(random() % 12);
        for (std::int32_t& value : inbox) {
            // The cast comes before the subtraction because random() is unsigned: a draw of 0 has
            // to become -500, not wrap to a huge number. The range is -500 to 499.
            value = static_cast<std::int32_t>(random() % 1000) - 500;
        }
        cases.push_back({"random_" + std::to_string(n), std::move(mailboxes), std::move(inbox)});
    }
    return cases;
}

// Every display call in order, as text, and the screen they leave: each list as last
// rebuilt from the document's arrays (at first as the loaded files filled them), the
// outbox rows and the fields.
class event_display : public machine_display {
  public:
    struct screen {
        std::vector<std::int32_t> mailboxRows;
        std::vector<std::int32_t> inboxRows;
        std::vector<std::int32_t> outboxRows;
        std::int32_t calculatorDisplay = 0;
        bool zeroLight = false;
        bool positiveLight = false;
        std::int32_t instructionCounter = 0;

        bool operator==(const screen&) const = default;
    };

    event_display(const mailbox_array& mailboxes, const inbox_queue& inbox)
        : m_mailboxes(mailboxes), m_inbox(inbox) {
        now.mailboxRows.assign(mailboxes.begin(), mailboxes.end());
        now.inboxRows.assign(inbox.begin(), inbox.end());
    }

    // Tests compare this text exactly, for example "show 4 zero 0 positive 1 counter 1", with each
    // light written as 0 or 1.
    void show(const form_variables& v) override {
        now.calculatorDisplay = v.m_calculatorDisplay;
        now.zeroLight = v.m_zeroLight;
        now.positiveLight = v.m_positiveLight;
        now.instructionCounter = v.m_instructionCounter;
        events.push_back("show " + std::to_string(v.m_calculatorDisplay) + " zero " +
                         std::to_string(v.m_zeroLight) + " positive " +
                         std::to_string(v.m_positiveLight) + " counter " +
                         std::to_string(v.m_instructionCounter));
    }
    void refreshMailboxes() override {
        // The rows are copied only here, so a mailbox changed without a refresh leaves them behind
        // the array, and a comparison of screens can show it.
        now.mailboxRows.assign(m_mailboxes.begin(), m_mailboxes.end());
        events.push_back("refresh mailboxes");
    }
    void refreshInbox() override {
        now.inboxRows.assign(m_inbox.begin(), m_inbox.end());
        events.push_back("refresh inbox");
    }
    void clearOutbox() override {
        now.outboxRows.clear();
        events.push_back("clear outbox");
    }
    void appendOutbox(std::int32_t value) override {
        now.outboxRows.push_back(value);
        events.push_back("append " + std::to_string(value));
    }
    // A block leaves the same rows as single appends of its values, but one event: 4 and 5 give
    // "append block of 2: 4 5". Its size is also kept in blockSizes.
    void appendOutboxValues(std::span<const std::int32_t> values) override {
        now.outboxRows.insert(now.outboxRows.end(), values.begin(), values.end());
        std::string event = "append block of " + std::to_string(values.size()) + ":";
        for (const std::int32_t value : values) {
            event += " " + std::to_string(value);
        }
        events.push_back(event);
        blockSizes.push_back(values.size());
    }
    void message(machine_message, std::string_view text) override {
        events.push_back("message " + std::string(text));
    }
    // Any reason other than a breakpoint is recorded as "stopped".
    void paused(pause_reason reason, std::int32_t counter) override {
        events.push_back(
            std::string(reason == pause_reason::breakpoint ? "breakpoint" : "stopped") +
            " before " + std::to_string(counter));
    }
    void removeLastOutbox(std::span<const std::int32_t> remaining) override {
        // pop_back on an empty vector is undefined. The row is removed from the display's own
        // list, and remaining is only counted for the event, so the rows are not rebuilt from it.
        if (!now.outboxRows.empty()) {
            now.outboxRows.pop_back();
        }
        events.push_back("remove last outbox, " + std::to_string(remaining.size()) + " left");
    }

    std::vector<std::string> messages() const {
        std::vector<std::string> found;
        for (const std::string& e : events) {
            if (e.starts_with("message ")) {
                // 8 is the length of "message ", the prefix that message() writes; the two must
                // change together.
                found.push_back(e.substr(8));
            }
        }
        return found;
    }

    screen now;
    std::vector<std::string> events;
    std::vector<std::size_t> blockSizes;

  private:
    // References, so that a refresh reads the arrays as they are at that moment; both must outlive
    // the display.
    const mailbox_array& m_mailboxes;
    const inbox_queue& m_inbox;
};

// A machine on its own copy of a program and an inbox, with a recording display.
struct loaded {
    loaded(const mailbox_array& program, const inbox_queue& input, std::uint64_t limit = 500)
        : mailboxes(program), inbox(input), screen(mailboxes, inbox), m(mailboxes, inbox, screen) {
        // The limit bounds programs that would never halt, such as runaway_branch, whose 600 in
        // mailbox 0 branches back to itself.
        m.setMaxSteps(limit);
        m.makeReady();
    }
    explicit loaded(const program_case& c, std::uint64_t limit = 500)
        : loaded(c.mailboxes, c.inbox, limit) {}

    // The events of one press, without what earlier presses showed.
    std::vector<std::string> press(void (machine::*handler)()) {
        // Only the events are cleared. The rows in now and the blockSizes carry on from press to
        // press.
        screen.events.clear();
        (m.*handler)();
        return screen.events;
    }

    // The order of these members matters: they are initialised as declared, and screen copies its
    // first rows from mailboxes and inbox, while m is given all three.
    mailbox_array mailboxes;
    inbox_queue inbox;
    event_display screen;
    machine m;
};

// Everything that makes one machine's state: what it holds, what it shows and whether
// it is ready.
struct machine_state {
    // Copies, not references, so a state taken before a press stays as it was while the machine
    // goes on.
    mailbox_array mailboxes;
    inbox_queue inbox;
    std::vector<std::int32_t> outbox;
    std::int32_t counter;
    std::int32_t accumulator;
    bool zero;
    bool positive;
    // The values last shown, kept beside counter and accumulator, which come from the machine
    // itself, so that a display left out of date makes two states differ.
    form_variables fields;
    bool ready;
    bool started;
    event_display::screen screen;

    explicit machine_state(const loaded& l)
        : mailboxes(l.mailboxes),
          inbox(l.inbox),
          outbox(l.m.outbox()),
          counter(l.m.counter()),
          accumulator(l.m.calc().m_accumulator),
          zero(l.m.calc().m_zero),
          positive(l.m.calc().m_positive),
          fields(l.m.formVariables()),
          ready(l.m.machineReady()),
          started(l.m.started()),
          screen(l.screen.now) {}

    // The members are listed by hand: a new one takes part only when it is added here as well as
    // to the constructor.
    bool operator==(const machine_state& o) const {
        return mailboxes == o.mailboxes && inbox == o.inbox && outbox == o.outbox &&
               counter == o.counter && accumulator == o.accumulator && zero == o.zero &&
               positive == o.positive && fields == o.fields && ready == o.ready &&
               started == o.started && screen == o.screen;
    }
};

// GoogleTest prints states through this when a comparison fails. The screen rows and the lights in
// fields are compared but not printed, so two states with the same text can still be unequal.
inline std::ostream& operator<<(std::ostream& os, const machine_state& s) {
    os << "counter " << s.counter << " calculator " << s.accumulator << " zero " << s.zero
       << " positive " << s.positive << " shown " << s.fields.m_calculatorDisplay << "/"
       << s.fields.m_instructionCounter << " ready " << s.ready << " started " << s.started
       << " outbox";
    for (const std::int32_t v : s.outbox) {
        os << " " << v;
    }
    os << " inbox";
    for (const std::int32_t v : s.inbox) {
        os << " " << v;
    }
    os << " mailboxes";
    for (std::size_t i = 0; i < s.mailboxes.size(); ++i) {
        // Zero mailboxes are skipped to keep the line short, so each value carries its index: a
        // program of READ, PRINT, B 00 prints as 0:901 1:902 2:600.
        if (s.mailboxes[i] != 0) {
            os << " " << i << ":" << s.mailboxes[i];
        }
    }
    return os;
}

}  // namespace program_cases
