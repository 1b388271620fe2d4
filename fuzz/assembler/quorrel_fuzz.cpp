// Any bytes as a source: the stages must never crash or write outside the tables, and a
// source that assembles must leave every mailbox a number the machine file can carry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "checker.h"
#include "code_generator.h"
#include "machine_file.h"
#include "source_reader.h"
#include "tables.h"

namespace {

bool is_mailbox_value(const std::string& value) {
    if (value.empty() || value.size() > 3) {
        return false;
    }
    for (char c : value) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorrel;
    reset_tables();
    source_file = std::tmpfile();
    machine_file = std::fopen("/dev/null", "w");
    debug_file = std::fopen("/dev/null", "w");
    error_file = std::fopen("/dev/null", "w");
    if (source_file == nullptr || machine_file == nullptr || debug_file == nullptr ||
        error_file == nullptr) {
        close_files();
        return 0;
    }
    if (size > 0) {  // an empty input may come as a null pointer
        std::fwrite(data, 1, size, source_file);
    }
    std::rewind(source_file);

    int error = get_data();
    if (error == 0) {
        error = error_check();
    }
    if (error == 0) {
        error = assemble_data();
    }
    if (error == 0) {
        for (const file_data& record : file_data_table) {
            if (!is_mailbox_value(record.value)) {
                std::abort();
            }
        }
        output_files();
    }
    close_files();
    return 0;
}
