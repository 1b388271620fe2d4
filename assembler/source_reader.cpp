/*
 * Reads the program from source_file into the tables. get_data passes over lines up to the header,
 * then has each line with words classified by its first byte and word count and stored, until the
 * terminator or the end of the stream. Instructions go into file_data_table at once, while data
 * rows wait in a vector, since their mailboxes depend on the final number of records. A fault is
 * reported and reading goes on. The record and DC counts are only added to here, so the tables
 * must be reset before each run.
 */
#include "source_reader.h"

#include <vector>

#include "messages.h"
#include "source_line.h"
#include "tables.h"

namespace quorrel {

namespace {

// Columns count from 0 while reading and from 1 in a place: a word at the very start of its line
// gets column 1.
word_place place_of(const source_word& word) {
    return {word.column + 1, word.length};
}

// Where a message about a line, or about one of its words, points.
message_place place_of(const source_line& line, const source_word& word) {
    return {line.number + 1, word.column + 1, word.length};
}

// Stores the words numbered (from 1) label, action and action_pointer, 0 for none. Past the
// 100th record the line is only counted: the checker reports the overflow.
void store_record(const source_line& line, long label, long action, long action_pointer) {
    if (file_data_count < mailbox_count) {
        file_data& record = file_data_table[file_data_count];
        record.source_line = line.number + 1;
        const auto store = [&line](long n, std::string& text, word_place& place) {
            if (n > 0) {
                const source_word& word = line.words[static_cast<std::size_t>(n - 1)];
                copy_string(word.text, text);
                place = place_of(word);
            }
        };
        store(label, record.jump_name, record.jump_name_place);
        store(action, record.action, record.action_place);
        store(action_pointer, record.action_pointer, record.action_pointer_place);
    }
    // Rises even when nothing was stored, so it can exceed the table's size; whoever uses it as a
    // bound must limit it first, as map_source_lines does.
    ++file_data_count;
}

// Data goes behind the last instruction in source order, so it can never take the mailbox
// of an instruction, wherever its DC line stands.
void file_DC_rows(const std::vector<MB_data>& DC_rows) {
    for (std::size_t k = 0; k < DC_rows.size(); ++k) {
        // With 3 records the first two rows land in mailboxes 3 and 4; with 99 records only the
        // first row finds room.
        const long row = file_data_count + static_cast<long>(k);
        if (row >= mailbox_count) {
            break;
        }
        MB_table[row] = DC_rows[k];
    }
}

// A word that would be stored must fit; the others are only counted. The first that does
// not, or null.
const source_word* first_stored_word_too_long(const source_line& line, long stored) {
    // stored must not exceed the four words a line keeps; the caller passes a count already
    // checked to be at most 3.
    for (long n = 1; n <= stored; ++n) {
        const source_word& word = line.words[static_cast<std::size_t>(n - 1)];
        if (word.too_long()) {
            return &word;
        }
    }
    return nullptr;
}

// What became of one statement line. too_long points into that line's own words, so it must be
// used before the next line is read.
struct filing {
    statement_kind kind;
    statement_fit fit;
    const source_word* too_long = nullptr;  // for word_too_long
};

// Stores a statement line by its first character and word count; a line that does not fit
// its form stores nothing.
filing file_statement(const source_line& line, std::vector<MB_data>& DC_rows) {
    // This check has to come first: only a form that fits has at most three words, and the
    // indexing below rests on that.
    const statement_form form = classify_statement(line);
    if (form.fit != statement_fit::stored) {
        return {form.kind, form.fit};
    }
    if (const source_word* word = first_stored_word_too_long(line, line.word_count)) {
        return {form.kind, statement_fit::word_too_long, word};
    }
    const bool third = line.word_count == 3;
    switch (form.kind) {
        case statement_kind::data:
            // Counts each DC line that fits, also those for which no row is kept.
            ++DC_count;
            // Only the first 100 can get a mailbox; the rest are counted.
            if (DC_rows.size() < static_cast<std::size_t>(mailbox_count)) {
                const std::string three_zero = "000";
                MB_data& data = DC_rows.emplace_back();
                copy_string(line.word(2), data.MB_name);
                // A DC line with a name alone gets the value 000; with a third word it gets that
                // word.
                copy_string(third ? line.word(3) : three_zero, data.MB_value);
                data.source_line = line.number + 1;
                data.MB_name_place = place_of(line.words[1]);
                // A filled-in 000 stands nowhere in the source, so its place is left unset.
                if (third) {
                    data.MB_value_place = place_of(line.words[2]);
                }
            }
            break;
        case statement_kind::labelled:
            // A labelled line has its label in word 1, its action in word 2 and, if there is one,
            // its pointer in word 3.
            store_record(line, 1, 2, third ? 3 : 0);
            break;
        case statement_kind::plain:
            store_record(line, 0, 1, line.word_count == 2 ? 2 : 0);
            break;
    }
    return {form.kind, statement_fit::stored};
}

line_use use_of(const filing& filed) {
    if (filed.fit != statement_fit::stored) {
        return line_use::faulty;
    }
    return filed.kind == statement_kind::data ? line_use::data : line_use::code;
}

}  // namespace

// False for a word that is no command as well, so an unknown word standing alone is classified as
// having too few parameters.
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

// Needs a line with at least one word. The first byte of the line decides, not that of the first
// word, so an indented .DC makes a plain statement. DC is tested before labels because it starts
// with a dot too; .Dc, in mixed case, is taken for a label.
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
        // A label alone says nothing to do, and a label with one more word is complete only if
        // that word is a command without a mailbox.
        if (num_words == 1 || (num_words == 2 && !is_operandless(line.word(2)))) {
            return {statement_kind::labelled, statement_fit::too_few};
        }
        return {statement_kind::labelled,
                num_words > 3 ? statement_fit::too_many : statement_fit::stored};
    }
    if (num_words == 1 && !is_operandless(word1)) {
        return {statement_kind::plain, statement_fit::too_few};
    }
    // One word gets here only when it is operandless; two words fit whatever they are, since the
    // action is not looked up here.
    return {statement_kind::plain, num_words > 2 ? statement_fit::too_many : statement_fit::stored};
}

// Returns the word numbered num_word, from 1, at its full length; empty when there are fewer words
// before the first semicolon.
std::string get_word(long num_word, std::string_view string) {
    std::string word;
    word_walker walker;
    long count = 0;
    for (char c : string) {
        const word_walker::step step = walker.take(c);
        // The count rises only where a word starts, and the start of the next word ends the
        // search.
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

// Uses the same word_walker as line_scanner, so both count a line's words alike.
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

// Returns 1 when it reported a fault and 0 otherwise. Too many records do not set the flag.
int get_data() {
    int error_flag = 0;
    std::vector<MB_data> DC_rows;  // filed behind the code once the last line is read

    message_listener* const listener = bound_listener();
    const bool whole_lines = listener != nullptr && listener->wants_lines();
    const auto tell = [listener](const source_line& line, line_use use) {
        if (listener != nullptr) {
            listener->line_read(line, use);
        }
    };

    line_scanner scanner(source_file);
    source_line line;
    bool header_found = false;
    bool terminated = false;
    // Nothing after the terminator is looked at, so it is not read either.
    while (!terminated && scanner.next(line, whole_lines    ? line_part::shown
                                             : header_found ? line_part::words
                                                            : line_part::head)) {
        // Follows each line read, so after the loop it holds the number of lines up to and
        // including the terminator.
        num_lines_in_file = line.number + 1;
        const long i = line.number;  // messages number lines from 0
        if (!header_found) {
            header_found = is_header(line);
            tell(line, header_found ? line_use::header : line_use::before_header);
            continue;
        }
        // Tested before the words are looked at, so a label such as .ENDING ends the source too.
        if (is_terminator(line)) {
            terminated = true;
            tell(line, line_use::terminator);
            continue;
        }
        // Blank lines and lines with only a comment end here, which gives classify_statement the
        // first word it needs.
        if (line.word_count == 0) {
            tell(line, line_use::empty);
            continue;
        }
        // The line is filed before the listener hears of it, because its use depends on whether it
        // fitted.
        const filing filed = file_statement(line, DC_rows);
        tell(line, use_of(filed));
        switch (filed.fit) {
            case statement_fit::stored:
                break;
            case statement_fit::too_few:
                report(message_kind::too_few_parameters, place_of(line, line.words[0]), {i});
                error_flag = 1;
                break;
            case statement_fit::too_many:
                report(message_kind::too_many_parameters, place_of(line, line.words[0]), {i});
                error_flag = 1;
                break;
            case statement_fit::word_too_long:
                report(message_kind::word_too_long, place_of(line, *filed.too_long),
                       {max_word_length, i});
                error_flag = 1;
                break;
        }
    }
    // The terminator is looked for only after the header, so a source without a header, even an
    // empty one, gets both messages.
    if (!header_found) {
        report(message_kind::no_header, {});
        error_flag = 1;
    }
    if (!terminated) {
        report(message_kind::no_terminator, {});
        error_flag = 1;
    }

    // Only now is file_data_count final. The rows are filed after faults too, so the tables hold
    // whatever could be read.
    file_DC_rows(DC_rows);
    return error_flag;
}

}  // namespace quorrel
