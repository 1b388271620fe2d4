// Quorrel: the console program around the assembly. It takes the base name from its
// command line or asks for it, and names on the console the stage that stopped the run.
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

#include "assembly.h"
#include "options.h"
#include "output_file.h"

namespace {

constexpr int assembled = 0;
constexpr int stage_failed = 1;  // also when an output file could not be written
constexpr int bad_usage = 2;

// One line from standard input without its line end; nothing else is trimmed.
std::string read_base_name() {
    std::string line;
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') {
        line += static_cast<char>(c);
    }
    return line;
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

std::string ask_base_name() {
    std::fputs("Enter the name of the input file without extension: ", stdout);
    std::fflush(stdout);
    return read_base_name();
}

}  // namespace

int main(int argc, char* argv[]) {
    CLI::App app(
        "Assembles NAME.asm into the machine file NAME.zem, the listing NAME.dbg and the\n"
        "error file NAME.err. Without NAME it asks for the name on the console.",
        "Quorrel");
    cli::addVersion(app);
    std::string given_name;
    // A name that begins with '-' can still be given as ./-name or after "--".
    const CLI::Option* name_option =
        app.add_option("NAME", given_name, "The source's name without .asm; may hold a folder");
    app.footer(
        "Exit status: 0 when the machine file was written, 1 when a stage failed or a\n"
        "file could not be written, 2 for a bad command line.");
    if (const std::optional<int> status = cli::parse(app, argc, argv, bad_usage)) {
        return *status;
    }

    remove_temporary_files_on_signals();
    const quorrel::file_result result =
        quorrel::assemble_files(name_option->count() > 0 ? given_name : ask_base_name());
    int status = assembled;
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
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("Quorrel: cannot write standard output\n", stderr);
        status = stage_failed;
    }
    return status;
}
