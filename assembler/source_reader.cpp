#include "source_reader.h"

#include <vector>

#include "tables.h"

namespace quorrel {

namespace {

bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The next word of `rest` before its first ';', and `rest` moves past it; empty once no word
// is left.
std::string_view next_word(std::string_view& rest) {
    std::size_t begin = 0;
    while (begin < rest.size() && is_white_space(rest[begin])) {
        ++begin;
    }
    std::size_t end = begin;
    while (end < rest.size() && rest[end] != ';' && !is_white_space(rest[end])) {
        ++end;
    }
    const std::string_view word = rest.substr(begin, end - begin);
    // Past a ';' nothing counts.
    rest = end < rest.size() && rest[end] != ';' ? rest.substr(end) : std::string_view();
    return word;
}

bool is_operandless(std::string_view word) {
    return word == "STOP" || word == "stop" || word == "READ" || word == "read" ||
           word == "PRINT" || word == "print";
}

bool starts_with_either(std::string_view row, std::string_view upper, std::string_view lower) {
    return row.starts_with(upper) || row.starts_with(lower);
}

// Hands out the source one line at a time, line end kept, whatever its length; a final
// line without line end still counts. Only the current line is held, so a source of
// millions of lines needs no more memory than its longest line.
class line_reader {
  public:
    explicit line_reader(std::FILE* file) : m_file(file) {}

    bool next(std::string& row) {
        row.clear();
        while (true) {
            if (m_pos == m_end) {
                m_pos = 0;
                m_end = std::fread(m_buffer, 1, sizeof m_buffer, m_file);
                if (m_end == 0) {
                    return !row.empty();
                }
            }
            const std::string_view rest(m_buffer + m_pos, m_end - m_pos);
            const std::size_t line_end = rest.find('\n');
            if (line_end != std::string_view::npos) {
                row.append(rest.substr(0, line_end + 1));
                m_pos += line_end + 1;
                return true;
            }
            row.append(rest);
            m_pos = m_end;
        }
    }

  private:
    std::FILE* m_file;
    char m_buffer[65536];
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
};

// Past the 100th record the line is only counted: the checker reports the overflow.
void store_record(std::string_view jump_name, std::string_view action,
                  std::string_view action_pointer) {
    if (file_data_count < mailbox_count) {
        file_data& record = file_data_table[file_data_count];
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

enum class form_fit { stored, too_few, too_many };

// Stores a statement line by its first character and word count; a line that does not fit
// its form stores nothing.
form_fit file_statement(const std::string& row, long num_words, std::vector<MB_data>& DC_rows) {
    const std::string word1 = get_word(1, row);
    if (row[0] == '.' && (word1 == ".DC" || word1 == ".dc")) {
        if (num_words == 1) {
            return form_fit::too_few;
        }
        if (num_words > 3) {
            return form_fit::too_many;
        }
        ++DC_count;
        // Only the first 100 can get a mailbox; the rest are counted.
        if (DC_rows.size() < static_cast<std::size_t>(mailbox_count)) {
            const std::string three_zero = "000";
            MB_data& data = DC_rows.emplace_back();
            copy_string(get_word(2, row), data.MB_name);
            copy_string(num_words == 3 ? get_word(3, row) : three_zero, data.MB_value);
        }
        return form_fit::stored;
    }
    if (row[0] == '.') {
        const std::string word2 = get_word(2, row);
        if (num_words == 1 || (num_words == 2 && !is_operandless(word2))) {
            return form_fit::too_few;
        }
        if (num_words > 3) {
            return form_fit::too_many;
        }
        store_record(word1, word2, num_words == 3 ? get_word(3, row) : "");
        return form_fit::stored;
    }
    if (num_words == 1) {
        if (!is_operandless(word1)) {
            return form_fit::too_few;
        }
        store_record("", word1, "");
        return form_fit::stored;
    }
    if (num_words > 2) {
        return form_fit::too_many;
    }
    store_record("", word1, get_word(2, row));
    return form_fit::stored;
}

}  // namespace

std::string get_word(long num_word, std::string_view string) {
    std::string_view word;
    for (long count = 0; count < num_word; ++count) {
        word = next_word(string);
        if (word.empty()) {
            break;
        }
    }
    return std::string(word);
}

long num_words_on_line(std::string_view string) {
    long count = 0;
    while (!next_word(string).empty()) {
        ++count;
    }
    return count;
}

void copy_string(std::string_view from, std::string& to) {
    to.assign(from);
}

int get_data() {
    int error_flag = 0;
    std::vector<MB_data> DC_rows;  // filed behind the code once the last line is read

    line_reader reader(source_file);
    std::string row;
    bool header_found = false;
    bool terminated = false;
    // Lines after the terminator are only counted.
    for (; reader.next(row); ++num_lines_in_file) {
        const long i = num_lines_in_file;  // messages number lines from 0
        if (terminated) {
            continue;
        }
        if (!header_found) {
            header_found = starts_with_either(row, ".ZEM", ".zem");
            continue;
        }
        if (starts_with_either(row, ".END", ".end")) {
            terminated = true;
            continue;
        }
        const long num_words = num_words_on_line(row);
        if (num_words == 0) {
            continue;
        }
        switch (file_statement(row, num_words, DC_rows)) {
            case form_fit::stored:
                break;
            case form_fit::too_few:
                write_formatted(error_file, "Too few parameters on line %d\n", {i});
                error_flag = 1;
                break;
            case form_fit::too_many:
                write_formatted(error_file, "Too many parameters on line %d\n", {i});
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
