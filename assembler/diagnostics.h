#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembly.h"

// A second look at a source, for the person who wrote it: every problem that any stage
// would report, found in one pass even where an earlier stage fails, each at its line and
// column with a hint where one helps; and warnings for programs that assemble but are
// probably wrong. It reads the source on its own and touches no table and no file, so the
// stages and what they write stay as they are.
namespace quorrel {

enum class severity { error, warning };

struct diagnostic {
    severity level = severity::error;
    std::optional<stage> found_by;  // the stage that fails on it; nothing for a warning
    long line = 1;                  // counting every line of the file, from 1
    long column = 1;                // in bytes, from 1
    long width = 1;                 // the bytes the caret marks, at least 1
    std::string text;
    std::string hint;   // empty when none helps
    std::string shown;  // the source line, cut off after max_shown_length bytes
};

// Reads the source to its end and hands over every diagnostic: the reader's as their
// lines are read, then those of the later stages and the warnings, by line and column.
void diagnose(std::FILE* source, const std::function<void(const diagnostic&)>& report);

// The diagnostics of a source held in memory.
std::vector<diagnostic> diagnose_text(std::string_view source);

// "prog.asm:3:9: error: TEXT", then the source line, a caret under the word and the hint,
// each line ending in a line feed; with colour, in the terminal colours compilers use.
std::string format_diagnostic(const diagnostic& found, std::string_view file_name, bool colour);

}  // namespace quorrel
