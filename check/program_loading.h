#pragma once

#include <string>

#include "machine.h"

namespace check {

// A program ready to run, or why it cannot be.
struct loaded_program {
    bool loaded = false;
    mailbox_array mailboxes;
    // Why it is not loaded, in one line: "does not assemble".
    std::string error;
    // More about it: the assembler's error file and the line naming the stage that failed.
    std::string details;
};

// A source (.asm) is assembled in memory as Quorrel would assemble it, writing no file; a
// machine file (.zem) is read as brimlow-run reads it.
loaded_program loadProgram(const std::string& path);

}  // namespace check
