#pragma once

// The messages of a failed assembly, as the source panel lists them.

#include <string>
#include <string_view>
#include <vector>

#include "assembly.h"

struct assembly_message {
    std::string text;
    int line = 0;    // the source line it names, from 1, or 0
    int column = 0;  // from 1 within that line, or 0 when not known
    // What the assembler's diagnostics say about that line: where, and a hint.
    std::string detail;

    bool operator==(const assembly_message&) const = default;
};

// The error file's messages, one a line, each placed on the line of the source it names
// with the diagnostics of that line; when the error file says nothing, the console's
// line that names the stage which failed. source is the source's bytes as the assembly
// read them (empty when they could not be read), sourceName its file name.
std::vector<assembly_message> assemblyMessages(std::string_view errorFile, std::string_view source,
                                               std::string_view sourceName, quorrel::stage failed);

// The source line a message of the error file names, or 0. source is the text as shown.
int messageLine(std::string_view message, std::string_view source,
                const std::vector<int>& lineOfMailbox);
