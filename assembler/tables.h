#pragma once

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

// The tables that the five stages of the assembler share. Record i of `file_data_table`
// is mailbox i, and row j of `MB_table` is mailbox j.
namespace quorrel {

inline constexpr int mailbox_count = 100;

struct file_data {
    std::string jump_name;       // the label, with its leading '.' until the code generator
    std::string action;          // the mnemonic as written
    std::string action_pointer;  // the operand as written
    std::string mailbox_name;    // two digits, 00 to 99
    std::string value;           // the mailbox's contents as decimal digits
};

struct MB_data {
    std::string MB_name;
    std::string MB_value;  // as written until the checker validates it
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

extern std::array<file_data, mailbox_count> file_data_table;
extern std::array<MB_data, mailbox_count> MB_table;

// The counters count every accepted line, also those for which no record or row is left.
extern long num_lines_in_file;
extern long file_data_count;
extern long DC_count;

extern std::FILE* source_file;
extern std::FILE* machine_file;
extern std::FILE* debug_file;
extern std::FILE* error_file;

extern std::string source_file_name;
extern std::string machine_file_name;
extern std::string debug_file_name;
extern std::string error_file_name;

// A run starts on empty tables; tests and the fuzzer run several in one process.
void reset_tables();

// Closes whichever of the four files are open, in the order source, machine, listing, error.
void close_files();

// One argument of write_formatted: a number for "%d", a text for "%s".
class format_arg {
  public:
    format_arg(long number) : m_number(number), m_is_number(true) {}
    format_arg(int number) : m_number(number), m_is_number(true) {}
    format_arg(std::string_view text) : m_text(text) {}
    format_arg(const std::string& text) : m_text(text) {}
    format_arg(const char* text) : m_text(text) {}

    long m_number = 0;
    std::string_view m_text;
    bool m_is_number = false;
};

// printf-style output knowing "%s", "%d" and "%3d"; a text goes out whole, so a word that
// holds a NUL byte is written as it stands.
void write_formatted(std::FILE* file, std::string_view format,
                     std::initializer_list<format_arg> args = {});

}  // namespace quorrel
