#pragma once

#include <string>
#include <string_view>

namespace quorrel {

// Reads the source line by line, files each instruction line as a record of
// `file_data_table` and each DC line as a row of `MB_table` behind the code, and reports
// lines whose word count does not fit their form. 0 when nothing was reported, else 1.
int get_data();

// The num_word-th word (1 for the first) of the part of `string` before its first ';', or
// the empty text when there are fewer words.
std::string get_word(long num_word, std::string_view string);

// The number of words before the first ';'.
long num_words_on_line(std::string_view string);

void copy_string(std::string_view from, std::string& to);

}  // namespace quorrel
