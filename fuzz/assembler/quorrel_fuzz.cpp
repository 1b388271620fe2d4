// Any bytes as a source: the stages must never crash or write outside the tables, a source
// that assembles must leave every mailbox a number the machine file can carry, the
// messages must be the error file's lines, and every error of the diagnostics must be one
// of the error file's messages, on its line.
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
    const memory_result result = assemble_in_memory(source, {.with_details = true});
    // The tables still hold the run.
    const bool values_whole =
        std::all_of(file_data_table.begin(), file_data_table.end(),
                    [](const file_data& record) { return is_mailbox_value(record.value); });

    std::string lines;
    for (const message& found : result.messages) {
        lines += found.text + "\n";
        check(!found.detail.empty(), "every message has its detail");
    }
    check(lines == result.error_file_text, "the messages are the error file's lines");

    std::optional<stage> first_failing;
    for (const diagnostic& found : diagnose_text(source)) {
        const std::string where =
            "prog.asm:" + std::to_string(found.line) + ":" + std::to_string(found.column) + ": ";
        check(found.line >= 1 && found.column >= 1 && found.width >= 1 && !found.text.empty() &&
              format_diagnostic(found, "prog.asm", false).starts_with(where));
        if (found.level != severity::error) {
            continue;
        }
        if (!first_failing || *found.found_by < *first_failing) {
            first_failing = found.found_by;
        }
        check(std::any_of(result.messages.begin(), result.messages.end(),
                          [&](const message& reported) {
                              return found.explains == reported.kind &&
                                     (reported.line == 0 || reported.line == found.line);
                          }),
              "an error of the diagnostics is a message of the error file, on its line");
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
    check(values_whole);
    return 0;
}
