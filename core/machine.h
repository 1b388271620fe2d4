#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "calculator.h"
#include "machine_display.h"
#include "number.h"

// The document's arrays: the cycle changes them in place (STO and STA overwrite
// mailboxes, READ takes values off the front of the inbox).
using mailbox_array = std::vector<std::int32_t>;
using inbox_queue = std::deque<std::int32_t>;

enum class halt {
    none,
    notReady,
    programDone,
    invalidInstruction,
    calculatorOverflow,
    inboxEmpty,
    instructionLimit,
};

// Sees each instruction after its fetch and before it executes.
class fetch_observer {
  public:
    virtual ~fetch_observer() = default;
    virtual void fetched(std::int32_t mailbox, std::int32_t instruction) = 0;
};

// The execution state of the form and its instruction cycle, driven by the Step and
// Run buttons and shown only through a machine_display.
class machine {
  public:
    static constexpr std::uint64_t kDefaultMaxSteps = 10'000'000;

    machine(mailbox_array& mailboxes, inbox_queue& inbox, machine_display& display);

    void OnStep();
    void OnRun();

    // A machine file line was stored (or the form got its initial update while the
    // document holds a machine file): a program under way is abandoned.
    void makeReady();

    // Run executes at most this many instructions per press, so a runaway program
    // cannot keep the window from responding.
    void setMaxSteps(std::uint64_t maxSteps) { m_maxSteps = maxSteps; }
    std::uint64_t maxSteps() const { return m_maxSteps; }
    void setFetchObserver(fetch_observer* observer) { m_observer = observer; }

    std::int32_t counter() const { return m_counter; }
    bool machineReady() const { return m_machineReady; }
    bool started() const { return m_started; }
    halt lastHalt() const { return m_lastHalt; }
    const calculator& calc() const { return m_calculator; }
    const form_variables& formVariables() const { return m_form; }
    const std::vector<std::int32_t>& outbox() const { return m_outbox; }

    // What Run does with a mailbox's value, decided once when the Run starts and again
    // whenever STO or STA changes the mailbox.
    struct decoded_mailbox {
        std::uint32_t action;
        std::int32_t operand;
    };
    // A mailbox as Run holds it while it runs: the value, its signed reading and what it
    // does as an instruction.
    struct run_mailbox {
        std::int32_t value;
        std::int32_t signedValue;
        decoded_mailbox decoded;
    };

  private:
    enum class press { step, run };

    void startProgram();
    void notReady();

    // Step: one instruction, with every change shown as it happens.
    void cycle();
    void decode();
    void execute();
    void read();
    void print();
    void branch();
    bool operandLoaded() const;
    std::int32_t& operandMailbox() { return m_mailboxes[static_cast<std::size_t>(m_operand)]; }

    // Run: every instruction up to a halt, the state in locals and nothing shown until
    // the end. With kObserve the fetch observer sees each instruction.
    template <bool kObserve>
    halt runToHalt();
    // Fills the table of how values 000..999 decode for a machine of this many mailboxes.
    void decodeValues(std::size_t loaded);
    // Hands the mailboxes back to the document; true when any has changed.
    bool storeRunMailboxes();
    void showWhatRunChanged(bool mailboxesChanged, bool inboxChanged);

    // Halts are rare; keeping them out of line keeps the hot paths small.
    [[gnu::cold, gnu::noinline]] void stop(halt kind);
    void say(machine_message kind);
    void showCalculator();
    void showCounter();

    mailbox_array& m_mailboxes;
    inbox_queue& m_inbox;
    machine_display& m_display;
    fetch_observer* m_observer = nullptr;
    std::uint64_t m_maxSteps = kDefaultMaxSteps;
    std::vector<run_mailbox> m_running;
    static constexpr std::size_t kPlainValues = 1000;
    std::vector<decoded_mailbox> m_decodedValues;
    std::size_t m_decodedValuesFor = 0;

    form_variables m_form;
    std::int32_t m_counter = 0;
    std::int32_t m_instruction = 0;
    std::int32_t m_operation = 0;
    std::int32_t m_operand = 0;
    calculator m_calculator;
    number m_number;
    std::vector<std::int32_t> m_outbox;
    std::int32_t m_outboxCount = 0;
    bool m_started = false;
    bool m_machineReady = false;
    bool m_halted = false;
    press m_press = press::step;
    halt m_lastHalt = halt::none;
};
