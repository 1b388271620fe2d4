#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An argument vector from any bytes: one argument a line, after the program's name, at
// most 24 of them. An argument ends at its first NUL, as a program sees it.
inline std::vector<std::string> commandLineWords(const char* program, const std::uint8_t* data,
                                                 std::size_t size) {
    std::vector<std::string> words{program};
    std::string word;
    bool ended = false;
    for (std::size_t i = 0; i < size && words.size() <= 24; ++i) {
        if (data[i] == '\n') {
            words.push_back(word);
            word.clear();
            ended = false;
        } else if (data[i] == '\0') {
            ended = true;
        } else if (!ended) {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty() && words.size() <= 24) {
        words.push_back(word);
    }
    return words;
}

inline std::vector<const char*> argvOf(const std::vector<std::string>& words) {
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    argv.push_back(nullptr);
    return argv;
}
