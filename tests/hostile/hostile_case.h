#pragma once

// A run of one console program on what a hostile test feeds it, and what it must give.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace hostile {

struct program_case {
    const char* name;
    const char* program;
    // What `yes` repeats on standard input; none: standard input is empty.
    const char* stream;
    // DIR stands for the test's folder.
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
};

inline void PrintTo(const program_case& c, std::ostream* os) {
    *os << c.name;
}

inline std::string withFolder(std::string text, const std::filesystem::path& folder) {
    for (std::size_t at; (at = text.find("DIR")) != std::string::npos;) {
        text.replace(at, 3, folder.string());
    }
    return text;
}

}  // namespace hostile
