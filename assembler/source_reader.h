#pragma once

#include <string>
#include <string_view>

#include "source_line.h"

namespace quorrel {

// Reads the source line by line, files each instruction line as a record of
// `file_data_table` and each DC line as a row of `MB_table` behind the code, and reports
// lines whose word count does not fit their form. 0 when nothing was reported, else 1.
int get_data();

// The six mnemonics that stand without an operand, compared exactly.
bool is_operandless(std::string_view word);

// The line that starts the statements, and the one that ends them.
bool is_header(const source_line& line);
bool is_terminator(const source_line& line);

// What a statement line is by its first character and first word, and whether its word
// count fits that form.
enum class statement_kind { data, labelled, plain };
enum class statement_fit { stored, too_few, too_many, word_too_long };
struct statement_form {
    statement_kind kind;
    statement_fit fit;  // never word_too_long here: that depends on the words, not the form
};
statement_form classify_statement(const source_line& line);

// The num_word-th word (1 for the first) of the part of `string` before its first ';', or
// the empty text when there are fewer words.
std::string get_word(long num_word, std::string_view string);

// The number of words before the first ';'.
long num_words_on_line(std::string_view string);

void copy_string(std::string_view from, std::string& to);

}  // namespace quorrel
