#pragma once

// The messages of a failed assembly, as the source panel lists them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembly.h"

// What the assembler's diagnostics say first about a message: where, from 1, in bytes
// within the line; the message in their words; and their hint, or empty.
struct diagnosis {
    int line = 0;
    int column = 0;
    std::string text;
    std::string hint;

    bool operator==(const diagnosis&) const = default;
};

struct assembly_message {
    std::string text;
    int line = 0;    // the source line it names, from 1, or 0
    int column = 0;  // from 1 within that line, or 0 when not known
    // What the assembler's diagnostics say about it, where it names a line: where, and a
    // hint.
    std::string detail;
    // The diagnostics' own account, also of a message about the whole source, which they
    // place where they found what is missing; none where they say nothing.
    std::optional<diagnosis> diagnosed;

    bool operator==(const assembly_message&) const = default;

    // Where a click on the message leads: the diagnostics' place, else the line it names.
    int shownLine() const { return diagnosed ? diagnosed->line : line; }
    int shownColumn() const { return diagnosed ? diagnosed->column : column; }
};

// How the panel lists a message: "Line 6, column 5: unknown mnemonic `FOO`", then on a
// line of its own "Hint: ..."; the error file's words where the diagnostics say nothing.
std::string listedText(const assembly_message& message);

// The assembly's own records of the error file's messages, in its order; when the error
// file says nothing, the console's line that names the stage which failed.
std::vector<assembly_message> assemblyMessages(const std::vector<quorrel::message>& records,
                                               quorrel::stage failed);
