#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "source_line.h"
#include "tables.h"

// Every message the stages write to the error file, in one table, and the one path by
// which a stage reports one: the text goes to the error file, and a record of it to
// whoever listens to the run.
namespace quorrel {

// The stages that can stop a run, in the order they run.
enum class stage { open_files, get_data, error_check, assemble_data };

enum class message_kind {
    no_header,
    too_few_parameters,
    too_many_parameters,
    word_too_long,
    no_terminator,
    too_many_mailboxes,
    value_too_large,
    non_numeric_value,
    non_numeric_negative_value,
    value_assignment,
    duplicate_jump_name,
    duplicate_dc_name,
    duplicate_dc_and_jump_name,
    unknown_mnemonic,
    undefined_operand,
    error_303,
};

// How a message names the line it is about, and so which source line its record gives.
enum class line_reference {
    whole_source,        // none: it is about the source as a whole; the record's line is 0
    source_line_from_0,  // "on line N": source line N + 1
    data_row_from_1,     // "on line N": the data item in mailbox N - 1
    mailbox_from_0,      // "on line N": the instruction in mailbox N
    data_value,          // no number: the data value checked with it
    later_definition,    // no number: the later definition of the name it gives
};

struct message_form {
    message_kind kind;
    stage found_by;
    // As the error file holds it: "%d" a number, "%s" a text, each line ending in "\n".
    std::string_view text;
    line_reference line;
};

// In the order of the kinds.
inline constexpr std::array<message_form, 16> message_forms = {{
    {message_kind::no_header, stage::get_data, "no '.zem' found in input file\n",
     line_reference::whole_source},
    {message_kind::too_few_parameters, stage::get_data, "Too few parameters on line %d\n",
     line_reference::source_line_from_0},
    {message_kind::too_many_parameters, stage::get_data, "Too many parameters on line %d\n",
     line_reference::source_line_from_0},
    {message_kind::word_too_long, stage::get_data, "Word longer than %d characters on line %d\n",
     line_reference::source_line_from_0},
    {message_kind::no_terminator, stage::get_data, "No '.end' in input file\n",
     line_reference::whole_source},
    {message_kind::too_many_mailboxes, stage::error_check,
     "too many mailboxes to assign in input file\n", line_reference::whole_source},
    {message_kind::value_too_large, stage::error_check,
     "numeric value on line %d is too large to fit in mailbox \n", line_reference::data_row_from_1},
    {message_kind::non_numeric_value, stage::error_check,
     "non-numeric characters in value %s on line %d\n", line_reference::data_row_from_1},
    {message_kind::non_numeric_negative_value, stage::error_check,
     "non-numeric characters in value -%s on line %d\n", line_reference::data_row_from_1},
    {message_kind::value_assignment, stage::error_check,
     "error in value assignment in function error_check\n", line_reference::data_value},
    {message_kind::duplicate_jump_name, stage::error_check, "duplicate jump name : %s\n",
     line_reference::later_definition},
    {message_kind::duplicate_dc_name, stage::error_check, "duplicate DC name : %s\n",
     line_reference::later_definition},
    {message_kind::duplicate_dc_and_jump_name, stage::error_check,
     "duplicate DC and Jump name : %s\n", line_reference::later_definition},
    {message_kind::unknown_mnemonic, stage::assemble_data, "unknown mnemonic %s on line %d\n",
     line_reference::mailbox_from_0},
    {message_kind::undefined_operand, stage::assemble_data, "undefined operand %s on line %d\n",
     line_reference::mailbox_from_0},
    {message_kind::error_303, stage::assemble_data, "error #303 on line %d\n",
     line_reference::mailbox_from_0},
}};

const message_form& form_of(message_kind kind);

// What Quorrel says on standard error about its files and its command line, after
// "Quorrel: ", as formats for formatted() ("%s" a text); the abort lines are abort_line's.
namespace console_message {
inline constexpr std::string_view cannot_open = "cannot open %s: %s";
inline constexpr std::string_view cannot_read = "cannot read %s: %s";
inline constexpr std::string_view cannot_write = "cannot write %s: %s";
inline constexpr std::string_view cannot_replace =
    "cannot replace %s: no temporary file can be made in %s: %s";
inline constexpr std::string_view not_regular = "no diagnostics for %s: it is not a regular file";
inline constexpr std::string_view cannot_write_standard_output = "cannot write standard output";
inline constexpr std::string_view unknown_warning_option =
    "-W%s is unknown; the warning option is -Werror";

inline constexpr std::array<std::string_view, 7> all = {
    cannot_open,           cannot_read, cannot_write,
    cannot_replace,        not_regular, cannot_write_standard_output,
    unknown_warning_option};
}  // namespace console_message

// A number for "%d", a text for "%s".
using message_argument = std::variant<long, std::string>;

// Where in the source a message is about; 0 for what is not known.
struct message_place {
    long line = 0;    // from 1
    long column = 0;  // in bytes, from 1
    long width = 0;   // in bytes
};

// One message of the error file, as its stage reported it.
struct message {
    message_kind kind = message_kind::no_header;
    stage found_by = stage::get_data;
    std::string text;  // the error file's line, without its line end
    long line = 0;     // the source line it is about, from 1; 0 for the source as a whole
    // The word it is about (for a line with too few or too many words, its first word), in
    // bytes from 1, and that word's length; 0 when not known.
    long column = 0;
    long width = 0;
    std::vector<message_argument> arguments;  // the text's numbers and texts, in order
    // What --diagnostics says about it, as it shows it without colour and without the last
    // line end; empty unless the run was asked for details.
    std::string detail;
    // The first thing --diagnostics says about it, for a front end that lists it in those
    // words: where (a message about the whole source gets the place where the diagnostics
    // looked for what is missing), the text and the hint. Set with the detail, where the
    // detail says anything.
    struct explanation {
        long line = 0;    // from 1
        long column = 0;  // in bytes, from 1
        std::string text;
        std::string hint;  // empty when none helps

        bool operator==(const explanation&) const = default;
    };
    std::optional<explanation> explained;

    bool operator==(const message&) const = default;
};

// What the reader made of a line it read.
enum class line_use { before_header, header, empty, code, data, faulty, terminator };

// Whoever watches a run: it is handed every message as the stage reports it and, when it
// wants them, every line the reader reads, before any message about that line.
class message_listener {
  public:
    // Lines are then read whole as far as they are shown, which costs the reader time.
    virtual bool wants_lines() const { return false; }
    // The line lives until the next line is read.
    virtual void line_read(const source_line& /*line*/, line_use /*use*/) {}
    virtual void reported(const message& found) = 0;

  protected:
    ~message_listener() = default;
};

// The listener of this thread's run for as long as it lives; nothing for none.
class listener_binding {
  public:
    explicit listener_binding(message_listener* listener);
    ~listener_binding();
    listener_binding(const listener_binding&) = delete;
    listener_binding& operator=(const listener_binding&) = delete;
};

message_listener* bound_listener();

// Writes the message to the error file and hands its record to the bound listener.
void report(message_kind kind, const message_place& at,
            std::initializer_list<format_arg> args = {});

}  // namespace quorrel
