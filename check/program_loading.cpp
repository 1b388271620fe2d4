#include "program_loading.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "assembly.h"
#include "check_messages.h"
#include "file_loading.h"
#include "text_file.h"

namespace check {

namespace {

// Sources are small; a larger file is a mistake, such as a device given by name.
constexpr std::uintmax_t kMaxSourceBytes = 256u << 20;

// The assembled machine file, read where it lies: a string stream would bring the C++
// library's locales into the WebAssembly module for this alone.
class text_source final : public byte_source {
  public:
    explicit text_source(std::string_view text) : m_rest(text) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t taken = std::min(size, m_rest.size());
        std::memcpy(buffer, m_rest.data(), taken);
        m_rest.remove_prefix(taken);
        return taken;
    }
    bool failed() const override { return false; }

  private:
    std::string_view m_rest;
};

loaded_program fromValues(const loaded_file& file) {
    loaded_program program;
    program.loaded = true;
    program.mailboxes.assign(file.values.begin(), file.values.end());
    return program;
}

loaded_program failed(std::string error, std::string details = {}) {
    loaded_program program;
    program.error = std::move(error);
    program.details = std::move(details);
    return program;
}

loaded_program assembleSource(const std::string& path) {
    read_failure failure = read_failure::none;
    const auto source = readTextFile(path, kMaxSourceBytes, failure);
    if (!source) {
        return failed(failure == read_failure::tooLarge ? messages::kSourceTooLarge
                                                        : messages::kIncorrectPath);
    }
    // The report quotes the error file; the records would only cost memory.
    const quorrel::memory_result assembled =
        quorrel::assemble_in_memory(*source, {.with_messages = false});
    if (assembled.failed) {
        return failed(messages::kDoesNotAssemble,
                      assembled.error_file_text + quorrel::abort_line(*assembled.failed));
    }
    text_source bytes(assembled.machine_file_text);
    return fromValues(readValues(bytes, file_kind::machine));
}

// SUM.ASM from a system that shouts its file names is a source all the same.
bool endsWith(std::string_view path, std::string_view ending) {
    return path.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), path.end() - ending.size(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

loaded_program loadProgram(const std::string& path) {
    if (endsWith(path, ".asm")) {
        return assembleSource(path);
    }
    if (!endsWith(path, ".zem")) {
        return failed(messages::kNotAProgram);
    }
    const loaded_file file = loadFile(path, file_kind::machine);
    if (!file.loaded()) {
        return failed(file.failure == load_failure::tooLarge ? messages::kMachineFileTooLarge
                                                             : messages::kIncorrectPath);
    }
    return fromValues(file);
}

}  // namespace check
