#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// The run of one assembly: the stages in their order, stopping at the first that fails.
// Every entry point works on the calling thread's own tables, so several threads can
// assemble at once.
namespace quorrel {

// The stages that can stop a run, in the order they run.
enum class stage { open_files, get_data, error_check, assemble_data };

// The console line naming the stage that stopped a run: "get_data failed, program aborted\n".
std::string abort_line(stage failed);

// What a run may do beyond the default.
struct assembly_options {
    // The listing shows each line's source line (from 1) in a last column of its own.
    bool listing_with_source_lines = false;
};

// Reads, checks and generates on fresh tables from four streams that the caller opened and
// keeps (it closes them), then writes the machine file when all three succeeded. The stage
// that failed, or nothing when the machine file was written.
std::optional<stage> run_stages(std::FILE* source, std::FILE* machine, std::FILE* debug,
                                std::FILE* error, const assembly_options& options = {});

struct file_result {
    // The stage that failed, or nothing when the machine file was written.
    std::optional<stage> failed;
    // Why a file could not be opened, read or written in full ("cannot write prog.zem:
    // No space left on device"), or empty when every file was.
    std::string file_error;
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

    bool operator==(const memory_result&) const = default;
};

// Assembles a source held in memory and writes no file; the texts are what the three files
// would hold. Throws std::bad_alloc when the memory streams cannot be had.
memory_result assemble_in_memory(std::string_view source, const assembly_options& options = {});

}  // namespace quorrel
