#pragma once

// The source beside a machine file, and its assembly in the window's own process with the
// code Quorrel runs, writing the same three files.

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "assembly_messages.h"

// The files of one base name: NAME.zem beside NAME.asm and NAME.dbg.
struct source_files {
    QString base;  // the path without ".zem"; empty when the machine file is not NAME.zem
    QString source() const { return base + QStringLiteral(".asm"); }
    QString listing() const { return base + QStringLiteral(".dbg"); }
    QString errors() const { return base + QStringLiteral(".err"); }
    QString machine() const { return base + QStringLiteral(".zem"); }
    bool hasSource() const;
    // The source was saved after the machine file was written.
    bool sourceNewer() const;
};

source_files sourceFilesOf(const QString& machinePath);

struct source_text {
    std::string bytes;  // as the assembler reads them
    std::string text;   // as the panel shows them
};

// The source, or nothing when it cannot be read.
std::optional<source_text> readSource(const source_files& files);

struct assembly_outcome {
    bool assembled = false;
    // Why a file could not be written in full; empty when all were.
    QString writeError;
    // The error file's messages, one a line, when the assembly failed.
    std::vector<assembly_message> messages;
};

// Assembles NAME.asm into NAME.zem, NAME.dbg and NAME.err exactly as Quorrel does.
// source is NAME.asm as read just before (nothing when it could not be read): the
// messages of a failed assembly are placed on its lines.
assembly_outcome reassemble(const source_files& files, const std::optional<source_text>& source);
