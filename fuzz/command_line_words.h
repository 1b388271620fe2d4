#pragma once

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <sstream>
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

// A parse's answer, with what it wrote on standard output and standard error.
template <class Answer>
struct caught_parse {
    std::optional<int> status;
    Answer answer;
    std::string out;
    std::string err;
};

// Runs `pass(answer)`, which returns the parse's status, with both streams caught.
template <class Answer, class Pass>
caught_parse<Answer> caughtParse(Pass pass) {
    std::ostringstream out;
    std::ostringstream err;
    std::streambuf* const realOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const realErr = std::cerr.rdbuf(err.rdbuf());
    caught_parse<Answer> result;
    result.status = pass(result.answer);
    std::cout.rdbuf(realOut);
    std::cerr.rdbuf(realErr);
    result.out = out.str();
    result.err = err.str();
    return result;
}
