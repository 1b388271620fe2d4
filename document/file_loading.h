#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "line_parsing.h"
#include "machine.h"

// The two loading loops, shared by the document and the console runner so that both
// read a file the same way.

// Stores the second integer of every line at the next index. A line that yields none
// stores lastValue again (whatever integer was taken last). afterStore runs after each
// stored line.
using next_line = std::function<bool(std::string&)>;

void loadMachineLines(const next_line& lines, mailbox_array& mailboxes, std::int32_t& lastValue,
                      std::int64_t& lineCount, const std::function<void()>& afterStore);

// Opens a file to read its lines. A folder is no file, although the system would open it.
bool openForReading(const std::string& path, std::ifstream& file);

// Every line of a file, for the loops above.
next_line linesOf(line_reader& reader);

// Stores every legal inbox value (-500..499) in file order. The first illegal line ends
// the load: onIllegal gets its index (from 0), nothing more is stored or reported, and
// the rest of the file is only counted. afterStore runs after each stored line and after
// the illegal one.
void loadInboxLines(const next_line& lines, inbox_queue& inbox, std::int32_t& lastValue,
                    std::int64_t& lineCount, const std::function<void(std::int64_t)>& onIllegal,
                    const std::function<void()>& afterStore);
