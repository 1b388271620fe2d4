#include "diagnostics.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "checker.h"
#include "code_generator.h"
#include "memory_stream.h"
#include "source_line.h"
#include "source_reader.h"
#include "tables.h"

namespace quorrel {

namespace {

// A word where it stands in the source.
struct placed_word {
    std::string text;
    long line = 0;    // from 1
    long column = 0;  // from 1
    long length = 0;

    bool present() const { return length > 0; }
};

placed_word place(const source_line& line, long n) {
    if (n < 1 || n > line.word_count || n > static_cast<long>(line.words.size())) {
        return {};
    }
    const source_word& word = line.words[static_cast<std::size_t>(n - 1)];
    return {word.text, line.number + 1, word.column + 1, word.length};
}

// An instruction line the reader stores, as the analysis keeps it.
struct code_line {
    placed_word label;  // with its dot
    placed_word mnemonic;
    placed_word operand;
    std::string shown;
};

struct data_line {
    placed_word keyword;
    placed_word name;
    placed_word value;  // not present when the line gives none
    std::string shown;
};

// Control bytes would act on a terminal; a question mark keeps the width.
std::string printable(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            c = '?';
        }
    }
    return shown;
}

std::string quoted(std::string_view word) {
    std::string text = printable(word);
    // A tab inside a quote would not show as one.
    std::replace(text.begin(), text.end(), '\t', '?');
    return "`" + text + "`";
}

std::string upper_case(std::string_view word) {
    std::string text(word);
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string lower_case(std::string_view word) {
    std::string text(word);
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The upper-case mnemonics, from the table.
std::string mnemonic_list() {
    std::string list;
    const std::size_t count = commands.size() / 2;
    for (std::size_t k = 0; k < count; ++k) {
        list += std::string(commands[k].word) + (k + 2 < count    ? ", "
                                                 : k + 2 == count ? " and "
                                                                  : "");
    }
    return list;
}

// How an instruction hands on to the next, by its operation code.
enum class flow { stops, goes_on, branches, branches_or_goes_on, stores };

flow flow_of(const command& operation) {
    const std::string_view code = operation.code_num;
    if (code == "000") {
        return flow::stops;
    }
    if (code == "6") {
        return flow::branches;
    }
    if (code == "7" || code == "8") {
        return flow::branches_or_goes_on;
    }
    if (code == "3" || code == "4") {
        return flow::stores;
    }
    return flow::goes_on;
}

bool is_branch(const command& operation) {
    const flow kind = flow_of(operation);
    return kind == flow::branches || kind == flow::branches_or_goes_on;
}

// A known mnemonic written in mixed case, such as Add.
bool is_mixed_case_mnemonic(std::string_view word) {
    return find_command(word) == nullptr && find_command(upper_case(word)) != nullptr;
}

// What a word that stands where a mnemonic belongs probably is.
std::string mnemonic_hint(std::string_view word) {
    const std::string upper = upper_case(word);
    if (is_mixed_case_mnemonic(word)) {
        return "mnemonics are upper or lower case, not mixed: `" + upper + "` or `" +
               lower_case(word) + "`";
    }
    if (upper == ".DC") {
        return "a data definition starts in column 1: `.DC NAME`";
    }
    if (upper.starts_with(".END")) {
        return "the terminator `.END` or `.end` starts in column 1";
    }
    if (upper.starts_with(".ZEM")) {
        return "the header `.zem` or `.ZEM` starts in column 1";
    }
    if (word.starts_with('.')) {
        return "a label starts in column 1";
    }
    return "the mnemonics are " + mnemonic_list() + ", in upper or lower case";
}

class analysis {
  public:
    explicit analysis(const std::function<void(const diagnostic&)>& report) : m_report(report) {}

    void read(std::FILE* source);
    void check();
    void generate();
    void warn();
    void report_later();

  private:
    void statement(const source_line& line);
    void too_few(const source_line& line, statement_kind kind);
    void too_many(const source_line& line, statement_kind kind);

    diagnostic make(severity level, std::optional<stage> found_by, const placed_word& at,
                    const std::string& shown, std::string text, std::string hint = {}) const;
    void now(diagnostic found) { m_report(found); }
    void later(diagnostic found) { m_later.push_back(std::move(found)); }

    // The records and rows that have a mailbox when the program fits.
    std::size_t code_in_mailboxes() const {
        return std::min<std::size_t>(m_code.size(), mailbox_count);
    }
    std::size_t data_in_mailboxes() const {
        return std::min<std::size_t>(m_data.size(), mailbox_count);
    }
    // The mailbox of data line k.
    long data_mailbox(std::size_t k) const { return m_code_count + static_cast<long>(k); }

    // The data line named name, or nothing; the first when there are several.
    std::optional<std::size_t> data_named(std::string_view name) const;
    // The code line labelled name (without its dot), or nothing; the first of several.
    std::optional<std::size_t> label_named(std::string_view name) const;

    // Where an operand leads: the mailbox, or nothing when it names none.
    std::optional<long> mailbox_of(const std::string& operand) const;

    const std::function<void(const diagnostic&)>& m_report;
    std::vector<diagnostic> m_later;
    // The first 101 of each: 100 can have a mailbox, the next shows where room ran out.
    std::vector<code_line> m_code;
    std::vector<data_line> m_data;
    long m_code_count = 0;
    long m_data_count = 0;
};

diagnostic analysis::make(severity level, std::optional<stage> found_by, const placed_word& at,
                          const std::string& shown, std::string text, std::string hint) const {
    diagnostic found;
    found.level = level;
    found.found_by = found_by;
    found.line = at.line;
    found.column = at.column;
    found.width = std::max(1L, at.length);
    found.text = std::move(text);
    found.hint = std::move(hint);
    found.shown = shown;
    return found;
}

void analysis::read(std::FILE* source) {
    line_scanner scanner(source);
    source_line line;
    bool header_found = false;
    bool terminated = false;
    std::optional<diagnostic> header_look_alike;
    std::string first_shown;
    placed_word end_of_file{"", 1, 1, 0};
    std::string last_shown;
    while (!terminated && scanner.next(line, line_part::shown)) {
        if (line.number == 0) {
            first_shown = line.shown;
        }
        end_of_file = {"", line.number + 1, static_cast<long>(line.shown.size()) + 1, 0};
        last_shown = line.shown;
        if (!header_found) {
            header_found = is_header(line);
            const placed_word first = place(line, 1);
            if (!header_found && !header_look_alike && lower_case(first.text).starts_with(".zem")) {
                header_look_alike =
                    make(severity::error, stage::get_data, first, line.shown,
                         "no header line: " + quoted(first.text) + " is not the header",
                         "the header is `.zem` or `.ZEM` at the start of a line");
            }
            continue;
        }
        if (is_terminator(line)) {
            terminated = true;
            continue;
        }
        if (line.word_count > 0) {
            statement(line);
        }
    }
    if (!header_found) {
        now(header_look_alike
                ? *header_look_alike
                : make(severity::error, stage::get_data, {"", 1, 1, 0}, first_shown,
                       "no header line `.zem` in the source",
                       "the program starts after a line that begins with `.zem` or `.ZEM`"));
    }
    if (!terminated) {
        now(make(
            severity::error, stage::get_data, end_of_file, last_shown,
            "no terminator line `.end` in the source",
            header_found ? "the program ends with a line that begins with `.END` or `.end`" : ""));
    }
}

void analysis::statement(const source_line& line) {
    const statement_form form = classify_statement(line);
    if (form.fit == statement_fit::too_few) {
        too_few(line, form.kind);
        return;
    }
    if (form.fit == statement_fit::too_many) {
        too_many(line, form.kind);
        return;
    }
    bool fits = true;
    for (long n = 1; n <= line.word_count; ++n) {
        const placed_word word = place(line, n);
        if (word.length > max_word_length) {
            now(make(severity::error, stage::get_data, word, line.shown,
                     "this word has " + std::to_string(word.length) +
                         " characters; a word has at most " + std::to_string(max_word_length)));
            fits = false;
        }
    }
    if (!fits) {
        return;
    }
    if (form.kind == statement_kind::data) {
        ++m_data_count;
        if (m_data.size() <= static_cast<std::size_t>(mailbox_count)) {
            m_data.push_back({place(line, 1), place(line, 2), place(line, 3), line.shown});
        }
        return;
    }
    ++m_code_count;
    if (m_code.size() <= static_cast<std::size_t>(mailbox_count)) {
        if (form.kind == statement_kind::labelled) {
            m_code.push_back({place(line, 1), place(line, 2), place(line, 3), line.shown});
        } else {
            m_code.push_back({{}, place(line, 1), place(line, 2), line.shown});
        }
    }
}

void analysis::too_few(const source_line& line, statement_kind kind) {
    const placed_word first = place(line, 1);
    if (kind == statement_kind::data) {
        now(make(severity::error, stage::get_data, first, line.shown,
                 "too few parameters: `.DC` needs a name", "write `.DC NAME` or `.DC NAME VALUE`"));
        return;
    }
    if (kind == statement_kind::labelled && line.word_count == 1) {
        if (upper_case(first.text).starts_with(".END")) {
            now(make(severity::error, stage::get_data, first, line.shown,
                     "too few parameters: " + quoted(first.text) + " is read as a label",
                     "the terminator is `.END` or `.end`, all upper or all lower case"));
        } else {
            now(make(severity::error, stage::get_data, first, line.shown,
                     "too few parameters: the label " + quoted(first.text) + " has no instruction",
                     "a label stands in front of an instruction on its line: `" +
                         printable(first.text) + " STOP`"));
        }
        return;
    }
    // The word where a mnemonic that stands alone was expected.
    const placed_word mnemonic = kind == statement_kind::labelled ? place(line, 2) : first;
    if (takes_mailbox(find_command(mnemonic.text))) {
        now(make(severity::error, stage::get_data, mnemonic, line.shown,
                 "too few parameters: " + quoted(mnemonic.text) + " needs an operand",
                 "only STOP, READ and PRINT stand without an operand"));
        return;
    }
    now(make(severity::error, stage::get_data, mnemonic, line.shown,
             "too few parameters: " + quoted(mnemonic.text) +
                 " is no mnemonic that stands without an operand",
             mnemonic_hint(mnemonic.text)));
}

void analysis::too_many(const source_line& line, statement_kind kind) {
    const placed_word first = place(line, 1);
    const std::string comment_hint = "a comment starts with `;`";
    if (kind == statement_kind::data) {
        now(make(severity::error, stage::get_data, place(line, 4), line.shown,
                 "too many parameters: `.DC` takes a name and a value", comment_hint));
        return;
    }
    if (kind == statement_kind::labelled) {
        now(make(severity::error, stage::get_data, place(line, 4), line.shown,
                 "too many parameters: a labelled line holds a label, a mnemonic and an operand",
                 comment_hint));
        return;
    }
    if (first.text.starts_with('.')) {
        const bool data = upper_case(first.text) == ".DC";
        now(make(severity::error, stage::get_data, first, line.shown,
                 std::string("too many parameters: an indented ") + (data ? "`.DC`" : "label") +
                     " is read as a mnemonic",
                 data ? "a data definition starts in column 1" : "a label starts in column 1"));
        return;
    }
    const std::string& second = place(line, 2).text;
    if (find_command(second) != nullptr || is_mixed_case_mnemonic(second)) {
        now(make(severity::error, stage::get_data, first, line.shown,
                 "too many parameters: " + quoted(first.text) + " is read as a mnemonic",
                 "labels start with a dot: `." + printable(first.text) + "`"));
        return;
    }
    now(make(severity::error, stage::get_data, place(line, 3), line.shown,
             "too many parameters: an instruction holds a mnemonic and an operand", comment_hint));
}

std::optional<std::size_t> analysis::data_named(std::string_view name) const {
    for (std::size_t k = 0; k < data_in_mailboxes(); ++k) {
        if (m_data[k].name.text == name) {
            return k;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> analysis::label_named(std::string_view name) const {
    for (std::size_t k = 0; k < code_in_mailboxes(); ++k) {
        const std::string& label = m_code[k].label.text;
        if (!label.empty() && std::string_view(label).substr(1) == name) {
            return k;
        }
    }
    return std::nullopt;
}

std::optional<long> analysis::mailbox_of(const std::string& operand) const {
    const std::optional<std::size_t> data = data_named(operand);
    const std::optional<std::size_t> label = label_named(operand);
    switch (target_of(data.has_value(), label.has_value(), operand)) {
        case operand_target::data_item:
            return data_mailbox(*data);
        case operand_target::label:
            return static_cast<long>(*label);
        case operand_target::mailbox_number:
            return std::stol(operand);
        case operand_target::nothing:
            break;
    }
    return std::nullopt;
}

void analysis::check() {
    const long needed = m_code_count + m_data_count;
    if (needed > mailbox_count) {
        // The first line past the 100th mailbox: code comes first, data behind it.
        const bool code = m_code_count > mailbox_count;
        const placed_word& at =
            code ? m_code[mailbox_count].mnemonic
                 : m_data[static_cast<std::size_t>(mailbox_count - m_code_count)].keyword;
        const std::string& shown =
            code ? m_code[mailbox_count].shown
                 : m_data[static_cast<std::size_t>(mailbox_count - m_code_count)].shown;
        later(make(severity::error, stage::error_check, at, shown,
                   "no mailbox is left for this line",
                   "the program needs " + std::to_string(needed) + " mailboxes; the machine has " +
                       std::to_string(mailbox_count)));
    }

    for (std::size_t k = 0; k < data_in_mailboxes(); ++k) {
        const data_line& data = m_data[k];
        if (!data.value.present()) {
            continue;
        }
        const value_check value = check_data_value(data.value.text);
        const std::string range_hint = "a value is -500 to 499, or 0 to 999 as a mailbox holds it";
        if (value.non_numeric > 0) {
            later(make(severity::error, stage::error_check, data.value, data.shown,
                       "the value " + quoted(data.value.text) + " is not a number",
                       data.value.text.starts_with('+')
                           ? "a value is written without `+`"
                           : "a value is written in decimal digits, with `-` in front when it "
                             "is negative"));
        } else if (value.too_long || value.below_range) {
            later(make(severity::error, stage::error_check, data.value, data.shown,
                       "the value " + quoted(data.value.text) + " does not fit in a mailbox",
                       range_hint));
        } else if (value.bad_length) {
            later(make(severity::error, stage::error_check, data.value, data.shown,
                       "the value " + quoted(data.value.text) + " has no digits", range_hint));
        }
    }

    std::map<std::string, std::size_t> labels;
    for (std::size_t k = 0; k < code_in_mailboxes(); ++k) {
        const placed_word& label = m_code[k].label;
        if (!label.present()) {
            continue;
        }
        const auto [first, inserted] = labels.emplace(label.text, k);
        if (!inserted) {
            later(make(
                severity::error, stage::error_check, label, m_code[k].shown,
                "the label " + quoted(label.text) + " is defined again",
                "it is first defined on line " + std::to_string(m_code[first->second].label.line)));
        }
    }
    std::map<std::string, std::size_t> names;
    for (std::size_t k = 0; k < data_in_mailboxes(); ++k) {
        const placed_word& name = m_data[k].name;
        const auto [first, inserted] = names.emplace(name.text, k);
        if (!inserted) {
            later(make(
                severity::error, stage::error_check, name, m_data[k].shown,
                "the data item " + quoted(name.text) + " is defined again",
                "it is first defined on line " + std::to_string(m_data[first->second].name.line)));
        }
        // Labels keep their dot here, so only a data name with a dot can meet one.
        if (const auto label = labels.find(name.text); label != labels.end()) {
            later(make(severity::error, stage::error_check, name, m_data[k].shown,
                       quoted(name.text) + " names both a label and a data item",
                       "the label is on line " + std::to_string(m_code[label->second].label.line) +
                           "; a data name is written without a dot"));
        }
    }
}

void analysis::generate() {
    for (std::size_t k = 0; k < code_in_mailboxes(); ++k) {
        const code_line& code = m_code[k];
        const command* operation = find_command(code.mnemonic.text);
        if (operation == nullptr) {
            later(make(severity::error, stage::assemble_data, code.mnemonic, code.shown,
                       "unknown mnemonic " + quoted(code.mnemonic.text),
                       mnemonic_hint(code.mnemonic.text)));
            continue;
        }
        if (!code.operand.present()) {
            continue;
        }
        if (!takes_mailbox(operation)) {
            later(make(severity::warning, std::nullopt, code.operand, code.shown,
                       "the operand of " + quoted(code.mnemonic.text) + " is ignored",
                       "STOP, READ and PRINT take no operand"));
            continue;
        }
        const std::string& operand = code.operand.text;
        if (mailbox_of(operand)) {
            continue;
        }
        std::string hint = "define it with `.DC " + printable(operand) +
                           "`, or label an instruction `." + printable(operand) + "`";
        const bool digits =
            !operand.empty() && operand.find_first_not_of("-+0123456789") == std::string::npos;
        if (digits) {
            hint = "a mailbox number is 0 to 99, in at most three digits";
        } else if (operand.starts_with('.') && label_named(operand.substr(1))) {
            hint = "a label is used without its dot: `" + printable(operand.substr(1)) + "`";
        } else {
            const std::string lower = lower_case(operand);
            for (std::size_t d = 0; d < data_in_mailboxes(); ++d) {
                if (lower_case(m_data[d].name.text) == lower) {
                    hint = "names are case-sensitive: the data item " +
                           quoted(m_data[d].name.text) + " is defined on line " +
                           std::to_string(m_data[d].name.line);
                }
            }
            for (std::size_t c = 0; c < code_in_mailboxes(); ++c) {
                const std::string& label = m_code[c].label.text;
                if (!label.empty() && lower_case(label.substr(1)) == lower) {
                    hint = "names are case-sensitive: the label " + quoted(label) +
                           " is defined on line " + std::to_string(m_code[c].label.line);
                }
            }
        }
        later(make(severity::error, stage::assemble_data, code.operand, code.shown,
                   quoted(operand) + " names no data item, label or mailbox", hint));
    }
}

void analysis::warn() {
    const std::size_t code_count = code_in_mailboxes();
    std::vector<bool> data_used(data_in_mailboxes(), false);
    std::vector<bool> label_used(code_count, false);
    for (std::size_t k = 0; k < code_count; ++k) {
        const code_line& code = m_code[k];
        const command* operation = find_command(code.mnemonic.text);
        if (!code.operand.present() || (operation != nullptr && !takes_mailbox(operation))) {
            continue;
        }
        const std::optional<std::size_t> data = data_named(code.operand.text);
        const std::optional<std::size_t> label = label_named(code.operand.text);
        switch (target_of(data.has_value(), label.has_value(), code.operand.text)) {
            case operand_target::data_item:
                data_used[*data] = true;
                break;
            case operand_target::label:
                label_used[*label] = true;
                break;
            default:
                break;
        }
    }
    // A name defined again is reported as such; only its first definition can be unused.
    for (std::size_t k = 0; k < code_count; ++k) {
        const placed_word& label = m_code[k].label;
        if (label.present() && !label_used[k] && label_named(label.text.substr(1)) == k) {
            const std::string name = label.text.substr(1);
            const std::optional<std::size_t> data = data_named(name);
            later(make(severity::warning, std::nullopt, label, m_code[k].shown,
                       "the label " + quoted(label.text) + " is never used",
                       data ? "the operand " + quoted(name) + " names the data item on line " +
                                  std::to_string(m_data[*data].name.line) + ", which goes first"
                            : ""));
        }
    }
    for (std::size_t k = 0; k < data_used.size(); ++k) {
        if (!data_used[k] && data_named(m_data[k].name.text) == k) {
            later(make(severity::warning, std::nullopt, m_data[k].name, m_data[k].shown,
                       "the data item " + quoted(m_data[k].name.text) + " is never used"));
        }
    }

    // The data item in a mailbox, if one is there.
    const auto data_at = [&](long mailbox) -> const data_line* {
        const long k = mailbox - m_code_count;
        return k >= 0 && k < static_cast<long>(data_in_mailboxes())
                   ? &m_data[static_cast<std::size_t>(k)]
                   : nullptr;
    };
    for (std::size_t k = 0; k < code_count; ++k) {
        const code_line& code = m_code[k];
        const command* operation = find_command(code.mnemonic.text);
        if (operation == nullptr || !is_branch(*operation)) {
            continue;
        }
        const std::optional<long> target = mailbox_of(code.operand.text);
        if (target && data_at(*target) != nullptr) {
            later(make(severity::warning, std::nullopt, code.operand, code.shown,
                       quoted(code.mnemonic.text + " " + code.operand.text) +
                           " continues at the data item " + quoted(data_at(*target)->name.text) +
                           ", which holds a value, not an instruction",
                       "a branch goes to a label in front of an instruction"));
        }
    }

    // Where each instruction goes on; a program whose flow is not known gets no warnings
    // about it.
    bool flow_known = m_code_count <= mailbox_count && code_count > 0;
    // The mailboxes each instruction can hand on to; the last is the next one when it can
    // go on without a branch.
    struct successors {
        std::vector<long> to;
        bool goes_on = false;
    };
    std::vector<successors> next(code_count);
    for (std::size_t k = 0; k < code_count && flow_known; ++k) {
        const code_line& code = m_code[k];
        const command* operation = find_command(code.mnemonic.text);
        if (operation == nullptr) {
            flow_known = false;
            break;
        }
        const long after = static_cast<long>(k) + 1;
        const flow kind = flow_of(*operation);
        if (kind == flow::stops) {
            continue;
        }
        const std::optional<long> target =
            takes_mailbox(operation) ? mailbox_of(code.operand.text) : std::optional<long>();
        if (takes_mailbox(operation) && !target) {
            flow_known = false;
            break;
        }
        const long to = target.value_or(mailbox_count);
        if (kind == flow::branches || kind == flow::branches_or_goes_on) {
            next[k].to.push_back(to);
        }
        if (kind != flow::branches) {
            next[k].to.push_back(after);
            next[k].goes_on = true;
        }
        // A program that writes into its own code may branch anywhere.
        if (kind == flow::stores && to < m_code_count) {
            flow_known = false;
        }
    }
    if (!flow_known) {
        return;
    }
    std::vector<bool> reached(code_count, false);
    std::vector<long> pending{0};
    reached[0] = true;
    while (!pending.empty()) {
        const long k = pending.back();
        pending.pop_back();
        const successors& from = next[static_cast<std::size_t>(k)];
        for (const long to : from.to) {
            if (to < static_cast<long>(code_count) && !reached[static_cast<std::size_t>(to)]) {
                reached[static_cast<std::size_t>(to)] = true;
                pending.push_back(to);
            }
        }
        // Going on from the last instruction leads into whatever follows the code.
        const long after = k + 1;
        if (from.goes_on && after == static_cast<long>(code_count) && data_at(after) != nullptr) {
            const code_line& code = m_code[static_cast<std::size_t>(k)];
            later(make(severity::warning, std::nullopt, code.mnemonic, code.shown,
                       "the program can run on past this line into the data item " +
                           quoted(data_at(after)->name.text),
                       "end the program with STOP, or branch back with B"));
        }
    }
    for (std::size_t k = 1; k < code_count; ++k) {
        if (!reached[k] && reached[k - 1]) {
            const code_line& before = m_code[k - 1];
            const code_line& code = m_code[k];
            const placed_word& at = code.label.present() ? code.label : code.mnemonic;
            later(make(severity::warning, std::nullopt, at, code.shown, "this line can never run",
                       "it follows " +
                           quoted(before.operand.present()
                                      ? before.mnemonic.text + " " + before.operand.text
                                      : before.mnemonic.text) +
                           " on line " + std::to_string(before.mnemonic.line) +
                           ", and no branch leads here"));
        }
    }
}

void analysis::report_later() {
    std::stable_sort(m_later.begin(), m_later.end(), [](const diagnostic& a, const diagnostic& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    for (const diagnostic& found : m_later) {
        m_report(found);
    }
}

const char* const bold = "\033[1m";
const char* const red = "\033[1;31m";
const char* const magenta = "\033[1;35m";
const char* const green = "\033[1;32m";
const char* const cyan = "\033[1;36m";
const char* const plain = "\033[0m";

}  // namespace

void diagnose(std::FILE* source, const std::function<void(const diagnostic&)>& report) {
    analysis run(report);
    run.read(source);
    run.check();
    run.generate();
    run.warn();
    run.report_later();
}

std::vector<diagnostic> diagnose_text(std::string_view source) {
    const file_handle stream = read_from_memory(source);
    std::vector<diagnostic> found;
    diagnose(stream.get(), [&found](const diagnostic& one) { found.push_back(one); });
    return found;
}

std::string format_diagnostic(const diagnostic& found, std::string_view file_name, bool colour) {
    const auto paint = [colour](const char* code, const std::string& text) {
        return colour ? code + text + plain : text;
    };
    const bool error = found.level == severity::error;
    std::string text = paint(bold, std::string(file_name) + ":" + std::to_string(found.line) + ":" +
                                       std::to_string(found.column) + ":") +
                       " " + paint(error ? red : magenta, error ? "error:" : "warning:") + " " +
                       found.text + "\n";

    std::string number = std::to_string(found.line);
    const std::size_t gutter = std::max<std::size_t>(5, number.size());
    number.insert(0, gutter - number.size(), ' ');
    const std::string shown = printable(found.shown);
    text += number + " | " + shown + "\n";
    // The caret lines up under the word: tabs stay tabs, and a character of several bytes
    // takes one place.
    std::string pad;
    const std::size_t before =
        std::min(shown.size(), static_cast<std::size_t>(std::max(0L, found.column - 1)));
    for (std::size_t k = 0; k < before; ++k) {
        const unsigned char byte = static_cast<unsigned char>(shown[k]);
        if ((byte & 0xc0) != 0x80) {
            pad += shown[k] == '\t' ? '\t' : ' ';
        }
    }
    long places = 0;
    const std::size_t end =
        std::min(shown.size(), before + static_cast<std::size_t>(std::max(1L, found.width)));
    for (std::size_t k = before; k < end; ++k) {
        places += (static_cast<unsigned char>(shown[k]) & 0xc0) != 0x80 ? 1 : 0;
    }
    places = std::max(1L, places);
    text += std::string(gutter, ' ') + " | " + pad +
            paint(green, "^" + std::string(static_cast<std::size_t>(places - 1), '~')) + "\n";
    if (!found.hint.empty()) {
        text += std::string(gutter, ' ') + " = " + paint(cyan, "hint:") + " " + found.hint + "\n";
    }
    return text;
}

}  // namespace quorrel
