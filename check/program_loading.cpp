#include "program_loading.h"

#include <fstream>
#include <sstream>

#include "assembly.h"
#include "check_messages.h"
#include "file_loading.h"

namespace check {

namespace {

loaded_program machineFromLines(line_reader& lines) {
    loaded_program program;
    std::int32_t lastValue = 0;
    std::int64_t lineCount = 0;
    loadMachineLines(linesOf(lines), program.mailboxes, lastValue, lineCount, [] {});
    program.loaded = true;
    return program;
}

loaded_program failed(std::string error, std::string details = {}) {
    loaded_program program;
    program.error = std::move(error);
    program.details = std::move(details);
    return program;
}

loaded_program assembleSource(std::ifstream& file) {
    std::ostringstream source;
    source << file.rdbuf();
    const quorrel::memory_result assembled = quorrel::assemble_in_memory(source.view());
    if (assembled.failed) {
        return failed(messages::kDoesNotAssemble,
                      assembled.error_file_text + quorrel::abort_line(*assembled.failed));
    }
    std::istringstream machineText(assembled.machine_file_text);
    line_reader lines(machineText);
    return machineFromLines(lines);
}

}  // namespace

loaded_program loadProgram(const std::string& path) {
    const bool source = path.ends_with(".asm");
    if (!source && !path.ends_with(".zem")) {
        return failed(messages::kNotAProgram);
    }
    std::ifstream file;
    if (!openForReading(path, file)) {
        return failed(messages::kIncorrectPath);
    }
    if (source) {
        return assembleSource(file);
    }
    line_reader lines(file);
    return machineFromLines(lines);
}

}  // namespace check
