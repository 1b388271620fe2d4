#pragma once

#include <algorithm>
#include <string>

// The lines of a text that each end with a newline.
inline long lines_in(const std::string& text) {
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}
