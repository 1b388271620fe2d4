#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// The folders of cases/, each one run of Quorrel (golden_test.cpp says what a folder holds).
namespace golden_cases {

inline const std::filesystem::path dir = QUORREL_CASES_DIR;

// Sorted, so that the tests come out in a stable order.
inline std::vector<std::string> names() {
    std::vector<std::string> found;
    std::error_code error;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(dir, error)) {
        if (entry.is_directory()) {
            found.push_back(entry.path().filename().string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace golden_cases
