#include "source_reader.h"

#include <vector>

#include "source_line.h"
#include "tables.h"

namespace quorrel {

namespace {

// Past the 100th record the line is only counted: the checker reports the overflow.
void store_record(const source_line& line, std::string_view jump_name, std::string_view action,
                  std::string_view action_pointer) {
    if (file_data_count < mailbox_count) {
        file_data& record = file_data_table[file_data_count];
        record.source_line = line.number + 1;
        copy_string(jump_name, record.jump_name);
        copy_string(action, record.action);
        copy_string(action_pointer, record.action_pointer);
    }
    ++file_data_count;
}

// Data goes behind the last instruction in source order, so it can never take the mailbox
// of an instruction, wherever its DC line stands.
void file_DC_rows(const std::vector<MB_data>& DC_rows) {
    for (std::size_t k = 0; k < DC_rows.size(); ++k) {
        const long row = file_data_count + static_cast<long>(k);
        if (row >= mailbox_count) {
            break;
        }
        MB_table[row] = DC_rows[k];
    }
}

// A word that would be stored must fit; the others are only counted.
bool stored_words_fit(const source_line& line, long stored) {
    for (long n = 1; n <= stored; ++n) {
        if (line.words[static_cast<std::size_t>(n - 1)].too_long()) {
            return false;
        }
    }
    return true;
}

// Stores a statement line by its first character and word count; a line that does not fit
// its form stores nothing.
statement_fit file_statement(const source_line& line, std::vector<MB_data>& DC_rows) {
    const statement_form form = classify_statement(line);
    if (form.fit != statement_fit::stored) {
        return form.fit;
    }
    if (!stored_words_fit(line, line.word_count)) {
        return statement_fit::word_too_long;
    }
    switch (form.kind) {
        case statement_kind::data:
            ++DC_count;
            // Only the first 100 can get a mailbox; the rest are counted.
            if (DC_rows.size() < static_cast<std::size_t>(mailbox_count)) {
                const std::string three_zero = "000";
                MB_data& data = DC_rows.emplace_back();
                copy_string(line.word(2), data.MB_name);
                copy_string(line.word_count == 3 ? line.word(3) : three_zero, data.MB_value);
                data.source_line = line.number + 1;
            }
            break;
        case statement_kind::labelled:
            store_record(line, line.word(1), line.word(2),
                         line.word_count == 3 ? line.word(3) : "");
            break;
        case statement_kind::plain:
            store_record(line, "", line.word(1), line.word_count == 2 ? line.word(2) : "");
            break;
    }
    return statement_fit::stored;
}

}  // namespace

bool is_operandless(std::string_view word) {
    const command* operation = find_command(word);
    return operation != nullptr && !takes_mailbox(operation);
}

bool is_header(const source_line& line) {
    return line.head.starts_with(".ZEM") || line.head.starts_with(".zem");
}

bool is_terminator(const source_line& line) {
    return line.head.starts_with(".END") || line.head.starts_with(".end");
}

statement_form classify_statement(const source_line& line) {
    const long num_words = line.word_count;
    const std::string& word1 = line.word(1);
    if (line.first() == '.' && (word1 == ".DC" || word1 == ".dc")) {
        if (num_words == 1) {
            return {statement_kind::data, statement_fit::too_few};
        }
        return {statement_kind::data,
                num_words > 3 ? statement_fit::too_many : statement_fit::stored};
    }
    if (line.first() == '.') {
        if (num_words == 1 || (num_words == 2 && !is_operandless(line.word(2)))) {
            return {statement_kind::labelled, statement_fit::too_few};
        }
        return {statement_kind::labelled,
                num_words > 3 ? statement_fit::too_many : statement_fit::stored};
    }
    if (num_words == 1 && !is_operandless(word1)) {
        return {statement_kind::plain, statement_fit::too_few};
    }
    return {statement_kind::plain, num_words > 2 ? statement_fit::too_many : statement_fit::stored};
}

std::string get_word(long num_word, std::string_view string) {
    std::string word;
    word_walker walker;
    long count = 0;
    for (char c : string) {
        const word_walker::step step = walker.take(c);
        if (step == word_walker::step::starts && ++count > num_word) {
            break;
        }
        if (step != word_walker::step::between && count == num_word) {
            word += c;
        }
        if (walker.in_comment()) {
            break;
        }
    }
    return word;
}

long num_words_on_line(std::string_view string) {
    word_walker walker;
    long count = 0;
    for (char c : string) {
        if (walker.take(c) == word_walker::step::starts) {
            ++count;
        }
        if (walker.in_comment()) {
            break;
        }
    }
    return count;
}

void copy_string(std::string_view from, std::string& to) {
    to.assign(from);
}

int get_data() {
    int error_flag = 0;
    std::vector<MB_data> DC_rows;  // filed behind the code once the last line is read

    line_scanner scanner(source_file);
    source_line line;
    bool header_found = false;
    bool terminated = false;
    // Nothing after the terminator is looked at, so it is not read either.
    while (!terminated && scanner.next(line, header_found ? line_part::words : line_part::head)) {
        num_lines_in_file = line.number + 1;
        const long i = line.number;  // messages number lines from 0
        if (!header_found) {
            header_found = is_header(line);
            continue;
        }
        if (is_terminator(line)) {
            terminated = true;
            continue;
        }
        if (line.word_count == 0) {
            continue;
        }
        switch (file_statement(line, DC_rows)) {
            case statement_fit::stored:
                break;
            case statement_fit::too_few:
                write_formatted(error_file, "Too few parameters on line %d\n", {i});
                error_flag = 1;
                break;
            case statement_fit::too_many:
                write_formatted(error_file, "Too many parameters on line %d\n", {i});
                error_flag = 1;
                break;
            case statement_fit::word_too_long:
                write_formatted(error_file, "Word longer than %d characters on line %d\n",
                                {max_word_length, i});
                error_flag = 1;
                break;
        }
    }
    if (!header_found) {
        write_formatted(error_file, "no '.zem' found in input file\n");
        error_flag = 1;
    }
    if (!terminated) {
        write_formatted(error_file, "No '.end' in input file\n");
        error_flag = 1;
    }

    file_DC_rows(DC_rows);
    return error_flag;
}

}  // namespace quorrel
