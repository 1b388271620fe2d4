#pragma once

// The source beside a machine file, and its assembly in the front end's own process with
// the code Quorrel runs, writing the same three files.

#include <optional>
#include <string>
#include <vector>

#include "assembly_messages.h"

// The files of one base name: NAME.zem beside NAME.asm, NAME.dbg and NAME.err.
struct source_files {
    std::string base;  // the path without ".zem"; empty when the machine file is not NAME.zem
    std::string source() const { return base + ".asm"; }
    std::string listing() const { return base + ".dbg"; }
    std::string errors() const { return base + ".err"; }
    std::string machine() const { return base + ".zem"; }
    bool hasSource() const;
    // The source was saved after the machine file was written.
    bool sourceNewer() const;

    bool operator==(const source_files&) const = default;
};

source_files sourceFilesOf(const std::string& machinePath);

struct source_text {
    std::string bytes;  // as the assembler reads them
    std::string text;   // as the source panel shows them
};

// The source, or nothing when it cannot be read.
std::optional<source_text> readSource(const source_files& files);

struct assembly_outcome {
    bool assembled = false;
    // Why a file could not be written in full; empty when all were.
    std::string writeError;
    // What the error file says, when the assembly failed, each on the line it names.
    std::vector<assembly_message> messages;
};

// Assembles NAME.asm into NAME.zem, NAME.dbg and NAME.err exactly as Quorrel does.
assembly_outcome reassemble(const source_files& files);

// A path as the file commands keep it: absolute, without "." and "..".
std::string absolutePath(const std::string& path);
// The last part of a path: "sum.zem".
std::string fileNameOf(const std::string& path);
