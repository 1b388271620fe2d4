/*
 * Works from a machine file's path to the files that share its base name. sourceFilesOf() cuts off
 * the suffix, and the source_files it returns is what reading, comparing times and assembling
 * start from. Failed file queries and reads come back as false or an empty optional, and a failed
 * assembly as an outcome with its messages or write error.
 */
#include "reassembly.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "assembly.h"
#include "source_lines.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMachineSuffix = ".zem";

// A file's bytes, or nothing when it cannot be read to its end.
std::optional<std::string> readBytes(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 16];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get())) {
        bytes.append(buffer, got);
    }
    // fread() returns 0 at the end and on an error alike; without this check a file read in part
    // would pass as whole.
    if (std::ferror(file.get()) != 0) {
        return std::nullopt;
    }
    return bytes;
}

bool isFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// When a file was last written, to the millisecond, as a file manager shows it.
std::optional<std::chrono::milliseconds> modified(const std::string& path) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(path, error);
    if (error) {
        return std::nullopt;
    }
    return std::chrono::floor<std::chrono::milliseconds>(time.time_since_epoch());
}

}  // namespace

bool source_files::hasSource() const {
    // With an empty base, source() would be just ".asm", a file unrelated to the machine file.
    return !base.empty() && isFile(source());
}

bool source_files::sourceNewer() const {
    if (!isFile(source()) || !isFile(machine())) {
        return false;
    }
    const auto sourceTime = modified(source());
    const auto machineTime = modified(machine());
    // Strictly later: times of 1000.2 and 1000.9 ms both round down to 1000, and the source is
    // then not newer.
    return sourceTime && machineTime && *sourceTime > *machineTime;
}

source_files sourceFilesOf(const std::string& machinePath) {
    source_files files;
    // "sum.zem" gives the base "sum". The suffix must match in case, and a path of the suffix
    // alone leaves the base empty.
    if (machinePath.ends_with(kMachineSuffix) && machinePath.size() > kMachineSuffix.size()) {
        files.base = machinePath.substr(0, machinePath.size() - kMachineSuffix.size());
    }
    return files;
}

std::optional<source_text> readSource(const source_files& files) {
    std::optional<std::string> bytes = readBytes(files.source());
    if (!bytes) {
        return std::nullopt;
    }
    source_text source{std::move(*bytes), {}};
    source.text = shownSourceText(source.bytes);
    return source;
}

assembly_outcome reassemble(const source_files& files) {
    assembly_outcome outcome;
    const quorrel::file_result result = quorrel::assemble_files(files.base, {.with_details = true});
    outcome.writeError = result.file_error;
    // An assembly can also fail on a file error alone; messages then stays empty and writeError
    // holds the reason.
    outcome.assembled = !result.failed && result.file_error.empty();
    if (result.failed) {
        outcome.messages = assemblyMessages(result.messages, *result.failed);
    }
    return outcome;
}

std::string absolutePath(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    // Normalised by its text alone, without following links, so that spellings such as
    // "a/../sum.zem" and "sum.zem" compare equal in machineRead(). On an error the path is kept as
    // given, normalised too.
    return (error ? fs::path(path) : absolute).lexically_normal().string();
}

std::string fileNameOf(const std::string& path) {
    return fs::path(path).filename().string();
}
