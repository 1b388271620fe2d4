#pragma once

// The messages of a failed assembly, as the source panel lists them.

#include <string>
#include <vector>

#include "assembly.h"

struct assembly_message {
    std::string text;
    int line = 0;    // the source line it names, from 1, or 0
    int column = 0;  // from 1 within that line, or 0 when not known
    // What the assembler's diagnostics say about it, where it names a line: where, and a
    // hint.
    std::string detail;

    bool operator==(const assembly_message&) const = default;
};

// The assembly's own records of the error file's messages, in its order; when the error
// file says nothing, the console's line that names the stage which failed.
std::vector<assembly_message> assemblyMessages(const std::vector<quorrel::message>& records,
                                               quorrel::stage failed);
