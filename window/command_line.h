#pragma once

#include <QString>
#include <QStringList>

#include "brimlow_app.h"

inline constexpr const char* kUsage =
    "Usage: Brimlow [--max-steps N] [FILE]\n"
    "Simulates the decimal mailbox machine.\n"
    "\n"
    "  FILE           a machine file to open at start-up\n"
    "  --max-steps N  Run executes at most N instructions per press (default 10000000)\n"
    "  -h, --help     show this text\n";

struct parsed_command_line {
    bool help = false;
    QString error;  // empty when the arguments are good
    command_line_info info;
};

// The arguments after the program name, once Qt has taken its own options out.
parsed_command_line parseCommandLine(const QStringList& arguments);
