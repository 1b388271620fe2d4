#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages.h"

// The run of one assembly: the stages in their order, stopping at the first that fails,
// and the error file's messages as records. Every entry point works on the calling
// thread's own tables, so several threads can assemble at once.
//
// A front end takes the messages of one assembly, in the error file's order, so:
//
//   source bytes:  quorrel::assemble_in_memory(bytes, {.with_details = true}).messages
//   NAME.asm:      quorrel::assemble_files("NAME", {.with_details = true}).messages
//
// Each `message` (messages.h) holds the error file's line as `text` (without its line
// end), its `kind` and `found_by` stage, its source `line` counted from 1 (0 for a message
// about the source as a whole: no header, no terminator, too many mailboxes), the `column`
// and `width` of its word where known (else 0), the text's `arguments`, and `detail`: what
// --diagnostics shows about it without colour, its hint included, naming the source by
// details_source_name. There are none when the run succeeded or could not open its files;
// without with_details they come without details.
namespace quorrel {

// The console line naming the stage that stopped a run: "get_data failed, program aborted\n".
std::string abort_line(stage failed);

// What a run may do beyond the default.
struct assembly_options {
    // The listing shows each line's source line (from 1) in a last column of its own.
    bool listing_with_source_lines = false;
    // The result holds the error file's messages; each message of a source that fails on
    // many lines takes memory of its own.
    bool with_messages = true;
    // Each message also gets its detail; the reader then reads every line whole as far as
    // it is shown.
    bool with_details = false;
    // How the details name the source ("prog.asm:3:9: error: ..."); when empty, the file
    // name of NAME.asm without its folder, or "source.asm" for a source in memory.
    std::string details_source_name = {};
};

struct stage_run {
    // The stage that failed, or nothing when the machine file was written.
    std::optional<stage> failed;
    std::vector<message> messages;

    bool operator==(const stage_run&) const = default;
};

// Reads, checks and generates on fresh tables from four streams that the caller opened and
// keeps (it closes them), then writes the machine file when all three succeeded.
stage_run run_stages(std::FILE* source, std::FILE* machine, std::FILE* debug, std::FILE* error,
                     const assembly_options& options = {});

// What a watched run does once a stage has failed: stop there as Quorrel does, or run the
// later stages too on the tables as they stand, writing nothing, so that a watcher learns
// what they would report.
enum class after_failure { stop, run_on };

// run_stages for a watcher of the run, such as the diagnostics: every line the reader
// reads and every message go to `watcher` as they come, and no message is kept. The
// stage that failed first, or nothing when the machine file was written.
std::optional<stage> watch_stages(std::FILE* source, std::FILE* machine, std::FILE* debug,
                                  std::FILE* error, message_listener& watcher,
                                  after_failure then = after_failure::stop,
                                  const assembly_options& options = {});

struct file_result {
    // The stage that failed, or nothing when the machine file was written.
    std::optional<stage> failed;
    // Why a file could not be opened, read or written in full ("cannot write prog.zem:
    // No space left on device"), or empty when every file was.
    std::string file_error;
    std::vector<message> messages;  // of the source, as the error file holds them
};

// What a source's name ends in, after its base name.
inline constexpr std::string_view source_extension = ".asm";

// Assembles base_name + source_extension into the machine file ".zem", the listing ".dbg"
// and the error file ".err" next to it, as Quorrel does once it has the name. Each output
// takes the old file's place only once it is complete; when a file could not be read or
// written in full the run fails and the machine file is left empty.
file_result assemble_files(const std::string& base_name, const assembly_options& options = {});

struct memory_result {
    std::optional<stage> failed;  // never open_files
    std::string machine_file_text;
    std::string listing_text;
    std::string error_file_text;
    std::vector<message> messages;  // the error file's, one for each of its lines

    bool operator==(const memory_result&) const = default;
};

// Assembles a source held in memory and writes no file; the texts are what the three files
// would hold. Throws std::bad_alloc when the memory streams cannot be had.
memory_result assemble_in_memory(std::string_view source, const assembly_options& options = {});

}  // namespace quorrel
