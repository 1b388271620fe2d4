#pragma once

#include <cctype>
#include <string>
#include <string_view>

// A word in upper or lower case, byte by byte, as the language compares mnemonics and
// directives without regard to case.
namespace quorrel {

inline std::string upper_case(std::string_view word) {
    std::string text(word);
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

inline std::string lower_case(std::string_view word) {
    std::string text(word);
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace quorrel
