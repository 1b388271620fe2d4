#include "driver.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "checker.h"
#include "code_generator.h"
#include "machine_file.h"
#include "source_reader.h"
#include "tables.h"

namespace quorrel {

namespace {

constexpr std::string_view usage =
    "Usage: Quorrel [NAME]\n"
    "Assembles NAME.asm into the machine file NAME.zem, the listing NAME.dbg and the\n"
    "error file NAME.err. Without NAME it asks for the name on the console.\n"
    "Exit status: 0 when the machine file was written, 1 when a stage failed.\n";

// One line from standard input without its line end; nothing else is trimmed.
std::string read_base_name() {
    std::string line;
    int c;
    while ((c = std::getchar()) != EOF && c != '\n') {
        line += static_cast<char>(c);
    }
    return line;
}

// fopen accepts a directory for reading; it is still no source that can be read.
std::FILE* open_source(const std::string& name) {
    std::error_code ignored;
    if (std::filesystem::is_directory(name, ignored)) {
        return nullptr;
    }
    return std::fopen(name.c_str(), "r");
}

}  // namespace

int open_files(const std::optional<std::string>& given_base_name) {
    std::string base_name;
    if (given_base_name) {
        base_name = *given_base_name;
    } else {
        std::fputs("Enter the name of the input file without extension: ", stdout);
        std::fflush(stdout);
        base_name = read_base_name();
    }

    source_file_name = base_name + ".asm";
    machine_file_name = base_name + ".zem";
    debug_file_name = base_name + ".dbg";
    error_file_name = base_name + ".err";

    if ((source_file = open_source(source_file_name)) == nullptr) {
        return 1;
    }
    if ((machine_file = std::fopen(machine_file_name.c_str(), "w")) == nullptr) {
        return 1;
    }
    if ((debug_file = std::fopen(debug_file_name.c_str(), "w")) == nullptr) {
        return 1;
    }
    if ((error_file = std::fopen(error_file_name.c_str(), "w")) == nullptr) {
        return 1;
    }
    return 0;
}

int quorrel_main(int argc, char* argv[]) {
    std::optional<std::string> base_name;
    if (argc > 1) {
        const std::string_view argument = argv[1];
        if (argument == "--help" || argument == "-h") {
            std::fwrite(usage.data(), 1, usage.size(), stdout);
            return 0;
        }
        // A name that begins with '-' can still be given as ./-name.
        if (argc > 2 || argument.starts_with("-")) {
            std::fwrite(usage.data(), 1, usage.size(), stderr);
            return 2;
        }
        base_name = std::string(argument);
    }

    int error = open_files(base_name);
    const char* abort_line = "open_files failed, program aborted\n";
    if (error == 0) {
        error = get_data();
        abort_line = "get_data failed, program aborted\n";
    }
    if (error == 0) {
        error = error_check();
        abort_line = "error_check failed, program aborted\n";
    }
    if (error == 0) {
        error = assemble_data();
        abort_line = "assemble_data failed, program aborted\n";
    }
    if (error == 0) {
        output_files();
    } else {
        std::fputs(abort_line, stdout);
    }

    close_files();
    return error == 0 ? 0 : 1;
}

}  // namespace quorrel
