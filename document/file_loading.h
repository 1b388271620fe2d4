#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "line_parsing.h"

// Reading machine files and inbox files, for the document and the console runner alike.

enum class file_kind { machine, inbox };

enum class load_failure {
    none,
    // The file cannot be opened (a folder counts as none).
    incorrectPath,
    // An inbox line holds a value outside -500..499.
    illegalNumber,
};

// What reading a file gave. A reader that shows the file line by line replays values:
// one stored line each, in file order, then, after an illegal number, that line.
struct loaded_file {
    load_failure failure = load_failure::none;
    // Machine file: the second integer of every line (a line without one repeats the
    // integer taken last). Inbox file: the legal values before the first illegal line.
    // A deque: a long file's values are never moved while it grows, and become the inbox
    // as they are.
    std::deque<std::int32_t> values;
    // Lines read, the lines after an illegal one included.
    std::int64_t lineCount = 0;
    // The integer taken from a line last, for the next read to carry on from.
    std::int32_t lastValue = 0;
    // illegalNumber: the index (from 0) of the first illegal line.
    std::int64_t illegalLine = -1;

    bool loaded() const { return failure == load_failure::none; }
};

// Opens the file at path and reads it. lastValue is what a machine-file line without a
// value stores until a line gives one.
loaded_file loadFile(const std::string& path, file_kind kind, std::int32_t lastValue = 0);

// The reading part of loadFile, for lines that are open already.
loaded_file readLines(line_reader& lines, file_kind kind, std::int32_t lastValue = 0);
