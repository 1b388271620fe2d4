#pragma once

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

// The tables that the five stages of the assembler share. Record i of `file_data_table`
// is mailbox i, and row j of `MB_table` is mailbox j. Each thread has tables of its own, so
// several threads can assemble at once; a thread's tables hold its last run until the next.
namespace quorrel {

inline constexpr int mailbox_count = 100;

// Where a stored word stands on its source line, for the messages about it.
struct word_place {
    long column = 0;  // in bytes, from 1; 0 for a word the line does not hold
    long width = 0;   // its length in bytes
};

// What an operand refers to: a data name goes before a label, a label before a mailbox
// number; an operand that is none of them names nothing.
enum class operand_target { data_item, label, mailbox_number, nothing };

struct file_data {
    std::string jump_name;       // the label, with its leading '.' until the code generator
    std::string action;          // the mnemonic as written
    std::string action_pointer;  // the operand as written
    std::string mailbox_name;    // two digits, 00 to 99
    std::string value;           // the mailbox's contents as decimal digits
    long source_line = 0;        // the line of the source it came from, from 1; 0 for none
    word_place jump_name_place = {};
    word_place action_place = {};
    word_place action_pointer_place = {};
    // What the code generator resolved the operand to, and the mailbox it names there (the
    // first data item or label of that name).
    operand_target target = operand_target::nothing;
    long target_mailbox = 0;
};

struct MB_data {
    std::string MB_name;
    std::string MB_value;  // as written until the checker validates it
    long source_line = 0;  // the line of the source it came from, from 1; 0 for none
    word_place MB_name_place = {};
    word_place MB_value_place = {};  // column 0 when the line gives no value
};

struct command {
    std::string_view word;
    std::string_view code_num;
};

// Upper case, then lower case in the same order; mixed case matches no row.
inline constexpr std::array<command, 22> commands = {{
    {"STOP", "000"},  {"ADD", "1"},     {"SUB", "2"}, {"STO", "3"}, {"STA", "4"},
    {"LOAD", "5"},    {"B", "6"},       {"BZ", "7"},  {"BP", "8"},  {"READ", "901"},
    {"PRINT", "902"}, {"stop", "000"},  {"add", "1"}, {"sub", "2"}, {"sto", "3"},
    {"sta", "4"},     {"load", "5"},    {"b", "6"},   {"bz", "7"},  {"bp", "8"},
    {"read", "901"},  {"print", "902"},
}};

// The row of `commands` that the mnemonic matches exactly, or null.
const command* find_command(std::string_view action);

// Whether the operation takes a mailbox operand (ADD to BP), rather than being a whole
// instruction (STOP, READ, PRINT).
bool takes_mailbox(const command* operation);

extern thread_local std::array<file_data, mailbox_count> file_data_table;
extern thread_local std::array<MB_data, mailbox_count> MB_table;

// The counters count every accepted line, also those for which no record or row is left.
extern thread_local long num_lines_in_file;
extern thread_local long file_data_count;
extern thread_local long DC_count;

// The streams the stages read and write; whoever opened them closes them.
extern thread_local std::FILE* source_file;
extern thread_local std::FILE* machine_file;
extern thread_local std::FILE* debug_file;
extern thread_local std::FILE* error_file;

// Whether the listing shows each line's source line in a last column of its own.
extern thread_local bool listing_with_source_lines;

// A run starts on empty tables.
void reset_tables();

// A mailbox number as two digits, 00 to 99.
std::string two_digits(long mailbox);

// One argument of write_formatted: a number for "%d", a text for "%s".
class format_arg {
  public:
    format_arg(long number) : m_number(number), m_is_number(true) {}
    format_arg(const std::string& text) : m_text(text) {}

    long m_number = 0;
    std::string_view m_text;
    bool m_is_number = false;
};

// printf-style formatting knowing "%s", "%d" and "%3d"; a text goes in whole, so a word
// that holds a NUL byte stays as it stands.
std::string formatted(std::string_view format, std::initializer_list<format_arg> args = {});

// The formatted text, written to `file`; a run that keeps no such file passes null.
void write_formatted(std::FILE* file, std::string_view format,
                     std::initializer_list<format_arg> args = {});

}  // namespace quorrel
