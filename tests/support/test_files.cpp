/*
 * Gives a test its own throwaway folder, moves whole files in and out as raw bytes, condenses a
 * folder tree into a comparable map, and formats numbers as text. Failures to read or write become
 * exceptions, so a test stops there instead of going on with half a file. The tree snapshot reads
 * contents through the same reader as the tests do.
 */
#include "test_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace test_support {

scratch_dir::scratch_dir() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        m_path = base / ("brimlow-test-" + std::to_string(random()));
        // False means the name is taken, so another number is tried; other failures throw and end
        // the loop.
        if (std::filesystem::create_directory(m_path)) {
            return;
        }
    }
}

scratch_dir::~scratch_dir() {
    std::error_code ignored;
    // A test may have taken rights away to provoke a failure; give them back first.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still shows in the check below.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::string> readFileIfPresent(const std::filesystem::path& path) {
    if (!std::filesystem::is_regular_file(path)) {
        return std::nullopt;
    }
    return readFile(path);
}

std::map<std::string, std::string> folderState(const std::filesystem::path& folder) {
    std::map<std::string, std::string> state;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // lstat describes a symbolic link itself, not its target.
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        std::string facts = std::to_string(info.st_mode) + " " + std::to_string(info.st_size) +
                            " " + std::to_string(info.st_mtim.tv_sec) + "." +
                            std::to_string(info.st_mtim.tv_nsec);
        // Without the access check, readFile would throw on an unreadable file and end the whole
        // walk.
        if (entry.is_regular_file() && ::access(entry.path().c_str(), R_OK) == 0) {
            facts += " " + std::to_string(std::hash<std::string>{}(readFile(entry.path())));
        }
        state[entry.path().string()] = facts;
    }
    return state;
}

std::string machineFileText(const std::vector<int>& values) {
    std::string text;
    char line[32];
    for (std::size_t mailbox = 0; mailbox < values.size(); ++mailbox) {
        // The precisions pad with zeros: {901, 7} gives "00 901" and "01 007".
        std::snprintf(line, sizeof line, "%.2zu %.3d\n", mailbox, values[mailbox]);
        text += line;
    }
    return text;
}

std::string valueLines(const std::vector<int>& values) {
    std::string text;
    for (const int value : values) {
        text += std::to_string(value) + '\n';
    }
    return text;
}

}  // namespace test_support
