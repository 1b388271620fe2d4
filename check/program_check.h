#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "case_run.h"
#include "test_case.h"

namespace check {

struct program_result {
    std::string path;
    bool loaded = false;
    // Why the program could not be run, and more about it (see loaded_program).
    std::string error;
    std::string details;
    // One a case, in the cases' order; empty when the program was not loaded.
    outcome_list cases;
    std::size_t passed = 0;
    // The code as loaded, for comparing programs; empty when the program was not loaded.
    mailbox_array mailboxes;
    // Wall-clock time of the load and every case, for the JUnit report.
    double seconds = 0;

    // Outcomes let go of by dropOutcomes: the counts above still tell the whole story.
    std::size_t droppedOutcomes = 0;

    bool allPassed() const { return loaded && passed == cases.size() + droppedOutcomes; }
    // Once the last report that reads the outcomes or the code is done with them.
    void dropOutcomes();
    void dropMailboxes();
};

// Loads one program and runs every case on it. Without passedDetails a passed case keeps
// only that it passed (see outcome_list).
program_result checkProgram(const std::string& path, const case_list& cases, std::uint64_t maxSteps,
                            bool passedDetails = true);

// Checks the programs on up to `jobs` threads. The results come in the programs' order,
// whatever the number of threads: onResult gets each, on the calling thread, as soon as it
// and every one before it are done, and may drop what nothing after it reads.
std::vector<program_result> checkPrograms(const std::vector<std::string>& paths,
                                          const case_list& cases, std::uint64_t maxSteps,
                                          unsigned jobs,
                                          const std::function<void(program_result&)>& onResult = {},
                                          bool passedDetails = true);

}  // namespace check
