// Quorrel: the console program around the assembly. It takes the base names from its
// options or asks for one, assembles each in turn and names on the console the stage
// that stopped a run; on request it also shows the problems of a source in the form
// compilers use.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assembly.h"
#include "console.h"
#include "diagnostics.h"
#include "driver.h"
#include "output_file.h"
#include "unexpected_failure.h"

namespace {

using namespace quorrel_status;

// One line from standard input without its line end; nothing else is trimmed.
std::string read_base_name() {
    std::string line;
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') {
        line += static_cast<char>(c);
    }
    return line;
}

std::string ask_base_name() {
    std::fputs("Enter the name of the input file without extension: ", stdout);
    std::fflush(stdout);
    return read_base_name();
}

// A name given as NAME.asm is the source itself, unless NAME.asm.asm is there.
std::string base_of_given_name(const std::string& name) {
    std::error_code ignored;
    const std::string_view extension = quorrel::source_extension;
    if (name.ends_with(extension) &&
        !std::filesystem::exists(name + std::string(extension), ignored)) {
        return name.substr(0, name.size() - extension.size());
    }
    return name;
}

// An interrupted run leaves no temporary file behind.
extern "C" void end_by_signal(int signal_number) {
    quorrel::remove_temporary_files();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void remove_temporary_files_on_signals() {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        // A signal the caller chose to ignore stays ignored.
        if (std::signal(signal_number, end_by_signal) == SIG_IGN) {
            std::signal(signal_number, SIG_IGN);
        }
    }
}

struct diagnostic_counts {
    long errors = 0;
    long warnings = 0;
};

// Shows the diagnostics of one source on standard error. A source that cannot be opened
// is left to the assembly to report; one that is no regular file is not read twice.
diagnostic_counts show_diagnostics(const std::string& source_name, bool colour) {
    diagnostic_counts counts;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(source_name, error);
    if (error || status.type() == std::filesystem::file_type::not_found ||
        status.type() == std::filesystem::file_type::directory) {
        return counts;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        std::fprintf(
            stderr, "Quorrel: %s\n",
            quorrel::formatted(quorrel::console_message::not_regular, {source_name}).c_str());
        return counts;
    }
    std::FILE* source = std::fopen(source_name.c_str(), "r");
    if (source == nullptr) {
        return counts;
    }
    quorrel::diagnose(source, [&](const quorrel::diagnostic& found) {
        ++(found.level == quorrel::severity::error ? counts.errors : counts.warnings);
        std::fputs(quorrel::format_diagnostic(found, source_name, colour).c_str(), stderr);
    });
    std::fclose(source);
    return counts;
}

int assemble_named(const quorrel_options& options) {
    const bool warnings_fail = options.warnings_fail;
    const bool diagnostics = options.diagnostics || warnings_fail;
    // Colour only for a person at a terminal who has not asked for none.
    const bool colour = cli::colourWanted(STDERR_FILENO);

    remove_temporary_files_on_signals();
    std::vector<std::string> base_names;
    for (const std::string& name : options.names) {
        base_names.push_back(base_of_given_name(name));
    }
    if (base_names.empty()) {
        base_names.push_back(ask_base_name());
    }

    int status = assembled;
    for (const std::string& base_name : base_names) {
        cli::whileDoing("assembling " + base_name + std::string(quorrel::source_extension), [&] {
            if (diagnostics) {
                const diagnostic_counts counts =
                    show_diagnostics(base_name + std::string(quorrel::source_extension), colour);
                if (warnings_fail && counts.warnings > 0) {
                    status = stage_failed;
                }
            }
            const quorrel::file_result result = quorrel::assemble_files(
                base_name, {.listing_with_source_lines = diagnostics, .with_messages = false});
            if (result.failed) {
                std::fputs(quorrel::abort_line(*result.failed).c_str(), stdout);
                status = stage_failed;
            }
            // The console line comes first, also when both streams go to one terminal.
            std::fflush(stdout);
            if (!result.file_error.empty()) {
                std::fprintf(stderr, "Quorrel: %s\n", result.file_error.c_str());
                status = stage_failed;
            }
        });
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "Quorrel: %s\n",
                     std::string(quorrel::console_message::cannot_write_standard_output).c_str());
        status = stage_failed;
    }
    return status;
}

}  // namespace

int run_quorrel(const std::function<std::optional<int>(quorrel_options&)>& read_options) {
    return cli::guardedMain("Quorrel", "starting", stage_failed, [&] {
        quorrel_options options;
        if (const std::optional<int> status = read_options(options)) {
            return *status;
        }
        return assemble_named(options);
    });
}
