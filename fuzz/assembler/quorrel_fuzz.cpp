// Any bytes as a source: the stages must never crash or write outside the tables, a source
// that assembles must leave every mailbox a number the machine file can carry, and the
// diagnostics must find errors exactly when a stage fails, the first of them from that
// stage.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "assembly.h"
#include "diagnostics.h"
#include "fuzz_outcome.h"
#include "lines_in.h"
#include "tables.h"

namespace {

bool is_mailbox_value(const std::string& value) {
    if (value.empty() || value.size() > 3) {
        return false;
    }
    return std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorrel;
    // An empty input may come as a null pointer.
    const std::string_view source =
        size == 0 ? std::string_view()
                  : std::string_view(reinterpret_cast<const char*>(data), size);
    const memory_result result = assemble_in_memory(source);

    std::optional<stage> first_failing;
    for (const diagnostic& found : diagnose_text(source)) {
        const std::string where =
            "prog.asm:" + std::to_string(found.line) + ":" + std::to_string(found.column) + ": ";
        check(found.line >= 1 && found.column >= 1 && found.width >= 1 && !found.text.empty() &&
              format_diagnostic(found, "prog.asm", false).starts_with(where));
        if (found.level == severity::error &&
            (!first_failing || *found.found_by < *first_failing)) {
            first_failing = found.found_by;
        }
    }
    check(first_failing == result.failed);

    // The listing is written by the code generator only, and always whole.
    const bool generated = !result.failed || *result.failed == stage::assemble_data;
    check(lines_in(result.listing_text) == (generated ? mailbox_count : 0));
    if (result.failed) {
        check(result.machine_file_text.empty() && !result.error_file_text.empty());
        return 0;
    }
    check(lines_in(result.machine_file_text) == mailbox_count && result.error_file_text.empty());
    // The tables still hold the run.
    for (const file_data& record : file_data_table) {
        check(is_mailbox_value(record.value));
    }
    return 0;
}
