/*
 * Turns the messages of an assembly run into diagnostics with a place, a text and often a hint,
 * and adds warnings about doubtful programs. The analysis class listens to the run: it keeps the
 * source lines as they are read, explains the reader's messages at once and holds back those of
 * later stages. Its finish then reads the tables the run left, groups the held messages, adds
 * warnings when asked for everything, and sends the result out sorted by position. diagnose passes
 * these diagnostics on as they are, while message_explainer formats them and attaches them to the
 * messages they explain. In both, finish has to follow the run before the tables are reset.
 */
#include "diagnostics.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <utility>

#include "letter_case.h"
#include "memory_stream.h"
#include "near_name.h"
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

    // A place can be known without a word, such as the end of the source; length 0 tells the two
    // apart.
    bool present() const { return length > 0; }
};

placed_word place(const source_line& line, long n) {
    // n counts words from 1. Asking for a word the line does not have gives an empty placed_word,
    // so callers can request an operand or a value first and test present() afterwards.
    if (n < 1 || n > line.word_count || n > static_cast<long>(line.words.size())) {
        return {};
    }
    const source_word& word = line.words[static_cast<std::size_t>(n - 1)];
    return {word.text, line.number + 1, word.column + 1, word.length};
}

// An instruction line the reader stores, as the analysis keeps it.
struct code_line {
    long line = 0;      // from 1
    placed_word label;  // with its dot
    placed_word mnemonic;
    placed_word operand;
    // A copy of the line's text, because the line is needed again in finish, long after the reader
    // has moved on.
    std::string shown;
};

// line_read fills this by position, so the order of the members matters there.
struct data_line {
    long line = 0;  // from 1
    placed_word keyword;
    placed_word name;
    placed_word value;  // not present when the line gives none
    std::string shown;
};

// Control bytes would act on a terminal; a question mark keeps the width.
std::string printable(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        // Without the cast, a platform with signed char would see the bytes of a multi-byte
        // character as negative, below 0x20, and turn them into question marks.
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

// The upper-case mnemonics, from the table.
std::string mnemonic_list() {
    std::string list;
    // Relies on the order of the table: the first half is taken to hold the upper-case spellings.
    const std::size_t count = commands.size() / 2;
    for (std::size_t k = 0; k < count; ++k) {
        // With three words, k = 0 is followed by a comma, k = 1 by "and" and k = 2 by nothing,
        // which gives "A, B and C".
        list += std::string(commands[k].word) + (k + 2 < count    ? ", "
                                                 : k + 2 == count ? " and "
                                                                  : "");
    }
    return list;
}

// How an instruction hands on to the next, by its operation code.
enum class flow { stops, goes_on, branches, branches_or_goes_on, stores };

flow flow_of(const command& operation) {
    // Codes are compared as whole strings. A code not named here counts as going on to the next
    // instruction, so a new command that branches, stops or stores has to be added, or warn() will
    // follow the wrong path through the program.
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

// The mnemonic that a word is probably a slip for; when it has to stand alone, only one
// that takes no operand.
std::optional<std::string_view> near_mnemonic(std::string_view word, bool stands_alone) {
    // The filter can make this list shorter than the command table, so the index that closest_name
    // returns belongs to candidates and not to commands.
    std::vector<std::string_view> candidates;
    for (const command& operation : commands) {
        if (!stands_alone || !takes_mailbox(&operation)) {
            candidates.push_back(operation.word);
        }
    }
    const std::optional<std::size_t> near = closest_name(word, candidates);
    return near ? std::optional(candidates[*near]) : std::nullopt;
}

std::string did_you_mean(std::string_view name, std::string_view where) {
    return "did you mean `" + printable(name) + "`? (" + std::string(where) + ")";
}

// What a word that stands where a mnemonic belongs probably is.
std::string mnemonic_hint(std::string_view word, bool stands_alone = false) {
    const std::string upper = upper_case(word);
    // The tests run from the most specific to the most general. The dotted keywords have to come
    // before the plain dot test, or an indented `.DC` would be explained as a label, and a near
    // name is only looked for once no dot or letter case accounts for the word.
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
    if (const std::optional<std::string_view> near = near_mnemonic(word, stands_alone)) {
        return did_you_mean(*near, "one of the mnemonics");
    }
    return "the mnemonics are " + mnemonic_list() + ", in upper or lower case";
}

bool is_value_message(message_kind kind) {
    // These are the kinds that the checker can report together about a single data value;
    // explain_later uses this to merge them.
    return kind == message_kind::value_too_large || kind == message_kind::non_numeric_value ||
           kind == message_kind::non_numeric_negative_value ||
           kind == message_kind::value_assignment;
}

}  // namespace

// Watches one run of the stages and says, for each of its messages, what --diagnostics says
// about it; for everything, also what the stages after a failing one report, and the
// warnings.
class analysis final : public message_listener {
  public:
    enum class scope { messages, everything };
    // Each diagnostic goes out with the numbers (from 0, in the order reported) of the
    // messages it explains.
    using sink = std::function<void(const diagnostic&, const std::vector<std::size_t>&)>;

    analysis(scope wanted, sink out) : m_scope(wanted), m_out(std::move(out)) {}

    bool wants_lines() const override { return true; }
    void line_read(const source_line& line, line_use use) override;
    void reported(const message& found) override;
    // Once the run is over, with the tables as it left them.
    void finish(std::optional<stage> failed);

  private:
    struct pending {
        diagnostic found;
        std::vector<std::size_t> messages;
    };
    // Messages of the checker and the code generator that one diagnostic explains.
    struct message_group {
        message_kind kind;
        stage found_by;
        message_place at;
        std::vector<std::size_t> numbers = {};
        // kind and place come from the group's first message, while these two flags gather what
        // any message in it said, so that explain can choose the most telling wording whatever
        // came first.
        bool non_numeric = false;
        bool too_large = false;
    };

    void explain_reader(const message& found);
    void too_few(const source_line& line, statement_kind kind);
    void too_many(const source_line& line, statement_kind kind);
    void explain_later(std::optional<stage> failed);
    diagnostic explain(const message_group& group, severity level) const;
    diagnostic explain_operand(const code_line& code, const message_group& group,
                               severity level) const;
    void warn();
    void report_later();

    // An error of the reader, explaining the message being reported.
    diagnostic reader_error(const placed_word& at, const std::string& shown, std::string text,
                            std::string hint = {}) const {
        return make(severity::error, stage::get_data, m_explaining, at, shown, std::move(text),
                    std::move(hint));
    }
    diagnostic warning(const placed_word& at, const std::string& shown, std::string text,
                       std::string hint = {}) const {
        return make(severity::warning, std::nullopt, std::nullopt, at, shown, std::move(text),
                    std::move(hint));
    }
    static diagnostic make(severity level, std::optional<stage> found_by,
                           std::optional<message_kind> explains, const placed_word& at,
                           const std::string& shown, std::string text, std::string hint);
    // Ties the diagnostic to the message being reported, so it may only be used while
    // explain_reader runs.
    void now(const diagnostic& found) { m_out(found, {m_explaining_number}); }
    // Queues for report_later. An empty list of messages marks a warning that stands for no
    // message of the run.
    void later(diagnostic found, std::vector<std::size_t> messages = {}) {
        m_later.push_back({std::move(found), std::move(messages)});
    }

    // The records and rows that have a mailbox when the program fits.
    std::size_t code_in_mailboxes() const {
        // m_code may hold 101 lines but the tables have 100 rows; loops that index the tables with
        // a code line's number must stop here.
        return std::min<std::size_t>(m_code.size(), mailbox_count);
    }
    std::size_t data_in_mailboxes() const {
        return std::min<std::size_t>(m_data.size(), mailbox_count);
    }

    // The data line named name, or nothing; the first when there are several.
    std::optional<std::size_t> data_named(std::string_view name) const;
    // The code line labelled name (without its dot), or nothing; the first of several.
    std::optional<std::size_t> label_named(std::string_view name) const;
    // The code line whose label is written so (with its dot); the first of several.
    std::optional<std::size_t> label_written(std::string_view label) const;

    // The data name or label (without its dot) that an operand naming nothing is probably
    // a slip for, where it is defined.
    std::optional<placed_word> near_definition(std::string_view operand) const;

    // Where the operand of code line k leads, as the code generator resolved it: the
    // mailbox, or nothing when it names none.
    std::optional<long> target_of_code(std::size_t k) const;
    // The data line in a mailbox, if one is there.
    const data_line* data_at(long mailbox) const;

    scope m_scope;
    sink m_out;
    // Counts the messages of all stages from 0; the current value is the number of the next one.
    std::size_t m_reported = 0;
    std::optional<message_kind> m_explaining;
    std::size_t m_explaining_number = 0;

    // Borrowed from the reader and only followed while it reports on the line it has just read.
    const source_line* m_current = nullptr;
    bool m_header_found = false;
    // A terminator line that the reader passed over while it looked for the header.
    bool m_terminator_without_header = false;
    // Kept after it is sent, because a message about the terminator may turn out to have the same
    // cause.
    std::optional<diagnostic> m_header_error;
    std::optional<std::pair<placed_word, std::string>> m_header_look_alike;
    std::string m_first_shown;
    // The starting value serves a source without any line: the place is then 1:1.
    placed_word m_end_of_file{"", 1, 1, 0};
    std::string m_last_shown;
    // The first 101 of each: 100 can have a mailbox, the next shows where room ran out.
    std::vector<code_line> m_code;
    std::vector<data_line> m_data;
    std::vector<std::pair<message, std::size_t>> m_later_messages;
    std::vector<pending> m_later;

    // As the run left the tables.
    long m_code_count = 0;
    long m_data_count = 0;
    // For each mailbox, the index in m_data of the data line that got it.
    std::array<std::optional<std::size_t>, mailbox_count> m_data_in_mailbox{};
    std::map<long, std::size_t> m_code_at_line;
    std::map<long, std::size_t> m_data_at_line;
};

diagnostic analysis::make(severity level, std::optional<stage> found_by,
                          std::optional<message_kind> explains, const placed_word& at,
                          const std::string& shown, std::string text, std::string hint) {
    diagnostic found;
    found.level = level;
    found.found_by = found_by;
    found.explains = explains;
    // A default placed_word has zeros; raising them to 1 keeps the promise that positions count
    // from 1 and gives the caret at least one place.
    found.line = std::max(1L, at.line);
    found.column = std::max(1L, at.column);
    found.width = std::max(1L, at.length);
    found.text = std::move(text);
    found.hint = std::move(hint);
    found.shown = shown;
    return found;
}

void analysis::line_read(const source_line& line, line_use use) {
    // Has to be set before the reader reports on this line, since explain_reader takes the words
    // and the text from it.
    m_current = &line;
    if (line.number == 0) {
        m_first_shown = line.shown;
    }
    // One column past the last line so far: if the seventh line reads `ADD X`, with number 6 and
    // five characters, the place becomes 7:6. The last call leaves the end of the source.
    m_end_of_file = {"", line.number + 1, static_cast<long>(line.shown.size()) + 1, 0};
    m_last_shown = line.shown;
    switch (use) {
        case line_use::before_header: {
            const placed_word first = place(line, 1);
            // Only the first candidate is kept. The lower-case prefix test lets in an indented
            // `.zem` as well as `.Zem`, neither of which the reader took as the header.
            if (!m_header_look_alike && lower_case(first.text).starts_with(".zem")) {
                m_header_look_alike.emplace(first, line.shown);
            }
            m_terminator_without_header = m_terminator_without_header || is_terminator(line);
            break;
        }
        case line_use::header:
            m_header_found = true;
            break;
        case line_use::code:
            // The comparison admits a line while 100 are stored, so the list ends at 101 and a
            // huge source takes no more memory than that.
            if (m_code.size() <= static_cast<std::size_t>(mailbox_count)) {
                // A label comes first; the mnemonic and the operand follow it.
                const bool labelled = classify_statement(line).kind == statement_kind::labelled;
                // In `.LOOP SUB ONE` the mnemonic is word 2 and the operand word 3; in `SUB ONE`
                // they are words 1 and 2.
                const long mnemonic = labelled ? 2 : 1;
                code_line code;
                code.line = line.number + 1;
                if (labelled) {
                    code.label = place(line, 1);
                }
                code.mnemonic = place(line, mnemonic);
                code.operand = place(line, mnemonic + 1);
                code.shown = line.shown;
                m_code.push_back(std::move(code));
            }
            break;
        case line_use::data:
            if (m_data.size() <= static_cast<std::size_t>(mailbox_count)) {
                m_data.push_back(
                    {line.number + 1, place(line, 1), place(line, 2), place(line, 3), line.shown});
            }
            break;
        // Lines that yield no record are left out on purpose: m_code[k] has to stay in step with
        // file_data_table[k].
        case line_use::empty:
        case line_use::faulty:
        case line_use::terminator:
            break;
    }
}

void analysis::reported(const message& found) {
    // Taken for every message, explained now or later, so that numbers equal the positions at
    // which message_explainer stores the same messages.
    const std::size_t number = m_reported++;
    // The reader runs first: its messages are errors, explained while the line is at hand.
    if (found.found_by == stage::get_data) {
        m_explaining = found.kind;
        m_explaining_number = number;
        explain_reader(found);
        return;
    }
    // These wait for finish, because their explanations look up other definitions and the
    // mailboxes of data lines, which are only known once the run is over.
    m_later_messages.emplace_back(found, number);
}

void analysis::explain_reader(const message& found) {
    switch (found.kind) {
        case message_kind::no_header:
            if (m_header_look_alike) {
                const placed_word& first = m_header_look_alike->first;
                m_header_error =
                    reader_error(first, m_header_look_alike->second,
                                 "no header line: " + quoted(first.text) + " is not the header",
                                 "the header is `.zem` or `.ZEM` at the start of a line");
            } else {
                m_header_error = reader_error({"", 1, 1, 0}, m_first_shown,
                                              "no header line `.zem` in the source",
                                              "the program starts after a line that begins with "
                                              "`.zem` or `.ZEM`");
            }
            now(*m_header_error);
            return;
        case message_kind::no_terminator:
            // The terminator is there; only the missing header kept the reader from it, so
            // the header's diagnostic explains this message too and is shown once.
            if (!m_header_found && m_terminator_without_header && m_header_error) {
                // When only messages are explained, each one needs its own detail, so the header's
                // diagnostic goes out again under this message's number. When everything is shown,
                // a second copy would just repeat what is on the screen.
                if (m_scope == scope::messages) {
                    now(*m_header_error);
                }
                return;
            }
            now(reader_error(m_end_of_file, m_last_shown, "no terminator line `.end` in the source",
                             m_header_found
                                 ? "the program ends with a line that begins with `.END` or `.end`"
                                 : ""));
            return;
        case message_kind::too_few_parameters:
            too_few(*m_current, classify_statement(*m_current).kind);
            return;
        case message_kind::too_many_parameters:
            too_many(*m_current, classify_statement(*m_current).kind);
            return;
        case message_kind::word_too_long:
            // Each word over the limit gets a diagnostic of its own, all under the same message
            // number; message_explainer joins their texts into one detail.
            for (long n = 1; n <= m_current->word_count && n <= 4; ++n) {
                if (m_current->words[static_cast<std::size_t>(n - 1)].too_long()) {
                    const placed_word word = place(*m_current, n);
                    now(reader_error(word, m_current->shown,
                                     "this word has " + std::to_string(word.length) +
                                         " characters; a word has at most " +
                                         std::to_string(max_word_length)));
                }
            }
            return;
        default:
            // A kind without an explanation of its own keeps the message's text and place, but
            // shows no source line.
            now(reader_error({"", found.line, found.column, found.width}, "", found.text));
            return;
    }
}

void analysis::too_few(const source_line& line, statement_kind kind) {
    const placed_word first = place(line, 1);
    if (kind == statement_kind::data) {
        now(reader_error(first, line.shown, "too few parameters: `.DC` needs a name",
                         "write `.DC NAME` or `.DC NAME VALUE`"));
        return;
    }
    // A label alone on its line. `.End` lands here too, since a terminator in mixed case is read
    // as a label, and it gets the hint about letter case instead of the one about an instruction.
    if (kind == statement_kind::labelled && line.word_count == 1) {
        if (upper_case(first.text).starts_with(".END")) {
            now(reader_error(first, line.shown,
                             "too few parameters: " + quoted(first.text) + " is read as a label",
                             "the terminator is `.END` or `.end`, all upper or all lower case"));
        } else {
            now(reader_error(
                first, line.shown,
                "too few parameters: the label " + quoted(first.text) + " has no instruction",
                "a label stands in front of an instruction on its line: `" + printable(first.text) +
                    " STOP`"));
        }
        return;
    }
    // The word where a mnemonic that stands alone was expected.
    const placed_word mnemonic = kind == statement_kind::labelled ? place(line, 2) : first;
    // `.LOOP ADD` arrives here with ADD as the word in question: a known mnemonic that lacks its
    // operand. An unknown word goes on to the general text below.
    if (takes_mailbox(find_command(mnemonic.text))) {
        now(reader_error(mnemonic, line.shown,
                         "too few parameters: " + quoted(mnemonic.text) + " needs an operand",
                         "only STOP, READ and PRINT stand without an operand"));
        return;
    }
    now(reader_error(mnemonic, line.shown,
                     "too few parameters: " + quoted(mnemonic.text) +
                         " is no mnemonic that stands without an operand",
                     mnemonic_hint(mnemonic.text, true)));
}

void analysis::too_many(const source_line& line, statement_kind kind) {
    const placed_word first = place(line, 1);
    const std::string comment_hint = "a comment starts with `;`";
    if (kind == statement_kind::data) {
        // A data line is full with `.DC NAME VALUE`, so the fourth word is the first one too many.
        now(reader_error(place(line, 4), line.shown,
                         "too many parameters: `.DC` takes a name and a value", comment_hint));
        return;
    }
    if (kind == statement_kind::labelled) {
        now(reader_error(
            place(line, 4), line.shown,
            "too many parameters: a labelled line holds a label, a mnemonic and an operand",
            comment_hint));
        return;
    }
    // A dotted first word on a line that was not classified as data or labelled stands away from
    // column 1. This test comes before the next one, which would advise putting a dot in front of
    // a word that already has one.
    if (first.text.starts_with('.')) {
        const bool data = upper_case(first.text) == ".DC";
        now(reader_error(
            first, line.shown,
            std::string("too many parameters: an indented ") + (data ? "`.DC`" : "label") +
                " is read as a mnemonic",
            data ? "a data definition starts in column 1" : "a label starts in column 1"));
        return;
    }
    const std::string& second = place(line, 2).text;
    // A mnemonic in second place shows that the first word was meant as a label: `LOOP ADD ONE`
    // leads to the hint `.LOOP`. Otherwise, as in `ADD ONE more`, the third word is the surplus.
    if (find_command(second) != nullptr || is_mixed_case_mnemonic(second)) {
        now(reader_error(first, line.shown,
                         "too many parameters: " + quoted(first.text) + " is read as a mnemonic",
                         "labels start with a dot: `." + printable(first.text) + "`"));
        return;
    }
    now(reader_error(place(line, 3), line.shown,
                     "too many parameters: an instruction holds a mnemonic and an operand",
                     comment_hint));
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
        // Labels keep their dot here while operands are written without it. The test for an empty
        // label is needed, because substr(1) on an empty view throws.
        if (!label.empty() && std::string_view(label).substr(1) == name) {
            return k;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> analysis::label_written(std::string_view label) const {
    for (std::size_t k = 0; k < code_in_mailboxes(); ++k) {
        if (m_code[k].label.present() && m_code[k].label.text == label) {
            return k;
        }
    }
    return std::nullopt;
}

std::optional<placed_word> analysis::near_definition(std::string_view operand) const {
    std::vector<placed_word> defined;
    for (std::size_t d = 0; d < data_in_mailboxes(); ++d) {
        defined.push_back(m_data[d].name);
    }
    for (std::size_t c = 0; c < code_in_mailboxes(); ++c) {
        if (m_code[c].label.present()) {
            placed_word label = m_code[c].label;
            label.text.erase(0, 1);
            defined.push_back(std::move(label));
        }
    }
    // Of equally close names the one defined first.
    std::stable_sort(defined.begin(), defined.end(),
                     [](const placed_word& a, const placed_word& b) { return a.line < b.line; });
    // These are views into the strings of defined, so defined must not be changed or sorted again
    // below. Both lists share their indexes, which turns the match back into a place.
    std::vector<std::string_view> names;
    for (const placed_word& name : defined) {
        names.push_back(name.text);
    }
    const std::optional<std::size_t> near = closest_name(operand, names);
    return near ? std::optional(defined[*near]) : std::nullopt;
}

std::optional<long> analysis::target_of_code(std::size_t k) const {
    const file_data& record = file_data_table[k];
    // The two lists are only in step while they agree on the source line; where they differ, the
    // record says nothing about this code line. k must be below code_in_mailboxes(), as it indexes
    // the table.
    if (record.source_line != m_code[k].line || record.target == operand_target::nothing) {
        return std::nullopt;
    }
    return record.target_mailbox;
}

const data_line* analysis::data_at(long mailbox) const {
    // warn() also asks about the mailbox after the last instruction, which is 100 for a program
    // that fills the machine.
    if (mailbox < 0 || mailbox >= mailbox_count) {
        return nullptr;
    }
    const std::optional<std::size_t> k = m_data_in_mailbox[static_cast<std::size_t>(mailbox)];
    return k ? &m_data[*k] : nullptr;
}

void analysis::finish(std::optional<stage> failed) {
    // Taken from the tables and not from the sizes of m_code and m_data, which stop at 101 and
    // would understate how many mailboxes a large program needs.
    m_code_count = file_data_count;
    m_data_count = DC_count;
    for (std::size_t k = 0; k < m_code.size(); ++k) {
        m_code_at_line.emplace(m_code[k].line, k);
    }
    for (std::size_t k = 0; k < m_data.size(); ++k) {
        m_data_at_line.emplace(m_data[k].line, k);
    }
    // The source line links a table row to the line that was read: a row with source_line 7 finds
    // the data line whose line is 7. Rows that no line filled have 0 and stay without an entry.
    // This has to be done before explain_later and warn, which both look things up by mailbox.
    for (std::size_t j = 0; j < MB_table.size(); ++j) {
        const auto k = m_data_at_line.find(MB_table[j].source_line);
        if (MB_table[j].source_line > 0 && k != m_data_at_line.end()) {
            m_data_in_mailbox[j] = k->second;
        }
    }
    explain_later(failed);
    // warn() depends on the targets that assemble_data notes. They are there even after a failure,
    // because diagnose lets the later stages run on.
    if (m_scope == scope::everything) {
        warn();
    }
    report_later();
}

void analysis::explain_later(std::optional<stage> failed) {
    // The messages about one data value make one diagnostic, and so do those about one
    // later definition of a name.
    std::vector<message_group> groups;
    std::map<std::pair<message_kind, long>, std::size_t> group_of;
    for (const auto& [found, number] : m_later_messages) {
        const bool value = is_value_message(found.kind);
        const bool by_line = value || found.kind == message_kind::duplicate_jump_name ||
                             found.kind == message_kind::duplicate_dc_name ||
                             found.kind == message_kind::duplicate_dc_and_jump_name;
        // The value kinds share one key per line. The value `12ab5` brings four messages: too
        // large, two for its letters and one for its length; all four end in one group.
        const std::pair<message_kind, long> key(value ? message_kind::value_too_large : found.kind,
                                                found.line);
        // An index equal to the number of groups means that a new one is due. emplace gives back
        // the existing index for a known key, and otherwise stores this new one. Messages without
        // a line, and kinds that are not grouped by line, keep the new index and stand alone.
        std::size_t g = groups.size();
        if (by_line && found.line > 0) {
            g = group_of.emplace(key, groups.size()).first->second;
        }
        if (g == groups.size()) {
            groups.push_back({found.kind, found.found_by, {found.line, found.column, found.width}});
        }
        message_group& group = groups[g];
        group.numbers.push_back(number);
        group.non_numeric = group.non_numeric || found.kind == message_kind::non_numeric_value ||
                            found.kind == message_kind::non_numeric_negative_value;
        group.too_large = group.too_large || found.kind == message_kind::value_too_large;
    }
    for (const message_group& group : groups) {
        // Past the stage that failed, the error file says nothing of it yet.
        const severity level = group.found_by == failed ? severity::error : severity::warning;
        // Moving from groups to the queue loses no link to the run: the numbers travel along, so
        // each merged message receives the same detail.
        later(explain(group, level), group.numbers);
    }
}

diagnostic analysis::explain(const message_group& group, severity level) const {
    const auto make_here = [&](const placed_word& at, const std::string& shown, std::string text,
                               std::string hint = {}) {
        return make(level, group.found_by, group.kind, at, shown, std::move(text), std::move(hint));
    };
    const auto data_line_at = [&]() -> const data_line* {
        const auto k = m_data_at_line.find(group.at.line);
        return k == m_data_at_line.end() ? nullptr : &m_data[k->second];
    };
    const auto code_line_at = [&]() -> const code_line* {
        const auto k = m_code_at_line.find(group.at.line);
        return k == m_code_at_line.end() ? nullptr : &m_code[k->second];
    };
    const data_line* data = data_line_at();
    const code_line* code = code_line_at();
    // A case that finds no stored line for its message breaks out of the switch and ends in the
    // general text at the bottom; this happens for lines past the 101 that were kept.
    switch (group.kind) {
        case message_kind::too_many_mailboxes: {
            // The first line past the 100th mailbox: a code line past the 100th record, or
            // else the first data line that got no row.
            const std::string needed =
                "the program needs " + std::to_string(m_code_count + m_data_count) +
                " mailboxes; the machine has " + std::to_string(mailbox_count);
            // With 103 instructions, index 100 is the first one without a mailbox. If the code
            // alone fits, it is the data that ran out of room, and the search below finds the
            // first data line that no mailbox points to.
            if (m_code_count > mailbox_count && m_code.size() > mailbox_count) {
                const code_line& past = m_code[mailbox_count];
                return make_here(past.mnemonic, past.shown, "no mailbox is left for this line",
                                 needed);
            }
            std::vector<bool> placed(m_data.size(), false);
            for (const std::optional<std::size_t>& k : m_data_in_mailbox) {
                if (k) {
                    placed[*k] = true;
                }
            }
            const auto unplaced = std::find(placed.begin(), placed.end(), false);
            if (unplaced == placed.end()) {
                // Each stored data line has a mailbox, so no single line can be blamed and the
                // first line of the source stands in.
                return make_here({"", 1, 1, 0}, m_first_shown, "no mailbox is left for this line",
                                 needed);
            }
            const data_line& past = m_data[static_cast<std::size_t>(unplaced - placed.begin())];
            return make_here(past.keyword, past.shown, "no mailbox is left for this line", needed);
        }
        case message_kind::value_too_large:
        case message_kind::non_numeric_value:
        case message_kind::non_numeric_negative_value:
        case message_kind::value_assignment: {
            if (data == nullptr) {
                break;
            }
            const std::string range_hint =
                "a value is -500 to 499, or 0 to 999 as a mailbox holds it";
            // Read from the source line and not from the table, because the checker rewrites its
            // copy: -5 has become 995 there.
            const std::string& value = data->value.text;
            // Comes before the size test, since a value such as `12ab5` is both too long and not a
            // number, and the letters are the more useful thing to name.
            if (group.non_numeric) {
                return make_here(data->value, data->shown,
                                 "the value " + quoted(value) + " is not a number",
                                 value.starts_with('+')
                                     ? "a value is written without `+`"
                                     : "a value is written in decimal digits, with `-` in front "
                                       "when it is negative");
            }
            if (group.too_large) {
                return make_here(data->value, data->shown,
                                 "the value " + quoted(value) + " does not fit in a mailbox",
                                 range_hint);
            }
            // What is left is a bare `-`: the checker turns it into 1000, which fails the length
            // test alone, so neither flag is set.
            return make_here(data->value, data->shown,
                             "the value " + quoted(value) + " has no digits", range_hint);
        }
        case message_kind::duplicate_jump_name: {
            if (code == nullptr) {
                break;
            }
            // label_written looks for the first line with this label. The message itself is about
            // a later one, so the hint points back to where the name was first taken.
            const std::optional<std::size_t> first = label_written(code->label.text);
            return make_here(
                code->label, code->shown,
                "the label " + quoted(code->label.text) + " is defined again",
                first ? "it is first defined on line " + std::to_string(m_code[*first].label.line)
                      : "");
        }
        case message_kind::duplicate_dc_name: {
            if (data == nullptr) {
                break;
            }
            const std::optional<std::size_t> first = data_named(data->name.text);
            return make_here(
                data->name, data->shown,
                "the data item " + quoted(data->name.text) + " is defined again",
                first ? "it is first defined on line " + std::to_string(m_data[*first].name.line)
                      : "");
        }
        case message_kind::duplicate_dc_and_jump_name: {
            if (data == nullptr) {
                break;
            }
            // Labels keep their dot here, so only a data name with a dot can meet one.
            const std::optional<std::size_t> label = label_written(data->name.text);
            return make_here(data->name, data->shown,
                             quoted(data->name.text) + " names both a label and a data item",
                             label ? "the label is on line " +
                                         std::to_string(m_code[*label].label.line) +
                                         "; a data name is written without a dot"
                                   : "");
        }
        case message_kind::unknown_mnemonic:
            if (code == nullptr) {
                break;
            }
            return make_here(code->mnemonic, code->shown,
                             "unknown mnemonic " + quoted(code->mnemonic.text),
                             mnemonic_hint(code->mnemonic.text));
        case message_kind::undefined_operand:
            if (code == nullptr) {
                break;
            }
            return explain_operand(*code, group, level);
        default:
            break;
    }
    // A message that no source line explains further, such as the check of the code
    // generator's own work.
    const message& found =
        std::find_if(m_later_messages.begin(), m_later_messages.end(), [&](const auto& one) {
            // The group holds at least the message that created it, and its number came from this
            // same list, so the search finds an entry and the result can be followed without a
            // test.
            return one.second == group.numbers.front();
        })->first;
    const std::string shown = code != nullptr   ? code->shown
                              : data != nullptr ? data->shown
                                                : std::string();
    return make_here({"", group.at.line, group.at.column, group.at.width}, shown, found.text);
}

diagnostic analysis::explain_operand(const code_line& code, const message_group& group,
                                     severity level) const {
    const std::string& operand = code.operand.text;
    std::string hint = "define it with `.DC " + printable(operand) +
                       "`, or label an instruction `." + printable(operand) + "`";
    // Signs count as well, so `-5` and `100` are both treated as failed mailbox numbers and not as
    // unknown names.
    const bool digits =
        !operand.empty() && operand.find_first_not_of("-+0123456789") == std::string::npos;
    if (digits) {
        hint = "a mailbox number is 0 to 99, in at most three digits";
    } else if (operand.starts_with('.') && label_named(operand.substr(1))) {
        hint = "a label is used without its dot: `" + printable(operand.substr(1)) + "`";
    } else if (const std::optional<placed_word> near = near_definition(operand)) {
        hint = did_you_mean(near->text, "defined on line " + std::to_string(near->line));
    }
    return make(level, group.found_by, group.kind, code.operand, code.shown,
                quoted(operand) + " names no data item, label or mailbox", hint);
}

void analysis::warn() {
    const std::size_t code_count = code_in_mailboxes();
    for (std::size_t k = 0; k < code_count; ++k) {
        const code_line& code = m_code[k];
        const command* operation = find_command(code.mnemonic.text);
        if (operation != nullptr && !takes_mailbox(operation) && code.operand.present()) {
            later(warning(code.operand, code.shown,
                          "the operand of " + quoted(code.mnemonic.text) + " is ignored",
                          "STOP, READ and PRINT take no operand"));
        }
    }

    std::vector<bool> data_used(data_in_mailboxes(), false);
    std::vector<bool> label_used(code_count, false);
    for (std::size_t k = 0; k < code_count; ++k) {
        const code_line& code = m_code[k];
        const command* operation = find_command(code.mnemonic.text);
        // An operand that its instruction ignores uses nothing. One behind an unknown mnemonic
        // still counts, so a misspelt mnemonic does not also make its data item look unused.
        if (!code.operand.present() || (operation != nullptr && !takes_mailbox(operation))) {
            continue;
        }
        const std::optional<long> target = target_of_code(k);
        if (!target) {
            continue;
        }
        const std::size_t mailbox = static_cast<std::size_t>(*target);
        switch (file_data_table[k].target) {
            case operand_target::data_item:
                if (const std::optional<std::size_t> data = m_data_in_mailbox[mailbox];
                    data && *data < data_used.size()) {
                    data_used[*data] = true;
                }
                break;
            case operand_target::label:
                // Code line k sits in mailbox k, so the target's mailbox number is the label's
                // index as well.
                if (mailbox < code_count) {
                    label_used[mailbox] = true;
                }
                break;
            // A mailbox written as a number names neither a data item nor a label, so it does not
            // count as a use of whatever stands there.
            default:
                break;
        }
    }
    // A name defined again is reported as such; only its first definition can be unused.
    for (std::size_t k = 0; k < code_count; ++k) {
        const placed_word& label = m_code[k].label;
        // label_named gives the first line with this name; comparing it with k skips later
        // definitions, which have an error of their own.
        if (label.present() && !label_used[k] && label_named(label.text.substr(1)) == k) {
            const std::string name = label.text.substr(1);
            // Operands are matched with data names before labels. With `.DC N` and a label `.N`,
            // the operand N reaches the data item, and the hint explains why the label stays
            // unused.
            const std::optional<std::size_t> data = data_named(name);
            later(warning(label, m_code[k].shown,
                          "the label " + quoted(label.text) + " is never used",
                          data ? "the operand " + quoted(name) + " names the data item on line " +
                                     std::to_string(m_data[*data].name.line) + ", which goes first"
                               : ""));
        }
    }
    for (std::size_t k = 0; k < data_used.size(); ++k) {
        if (!data_used[k] && data_named(m_data[k].name.text) == k) {
            later(warning(m_data[k].name, m_data[k].shown,
                          "the data item " + quoted(m_data[k].name.text) + " is never used"));
        }
    }

    for (long mailbox = 0; mailbox < mailbox_count; ++mailbox) {
        const data_line* data = data_at(mailbox);
        if (data == nullptr) {
            continue;
        }
        const std::string& value = data->value.text;
        // Looks at the value as written: `-5` is skipped for its sign, since its meaning is plain.
        // At most three digits remain, which std::stol can take.
        if (value.empty() || value.size() > 3 ||
            value.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const long stored = std::stol(value);
        // From 500 on, a mailbox stands for a negative number: 995 - 1000 is -5, and 500 itself is
        // -500, the lowest.
        if (stored >= 500) {
            const std::string reading = std::to_string(stored - 1000);
            later(warning(data->value, data->shown,
                          quoted(value) + " is stored as " + std::to_string(stored) +
                              ", which the machine reads as " + reading,
                          "write `" + reading + "` if a negative number is meant"));
        }
    }

    for (std::size_t k = 0; k < code_count; ++k) {
        const code_line& code = m_code[k];
        const command* operation = find_command(code.mnemonic.text);
        if (operation == nullptr || !is_branch(*operation)) {
            continue;
        }
        const std::optional<long> target = target_of_code(k);
        // Judged by mailbox and not by name, so a branch to a plain number is noticed too when a
        // data item sits there.
        if (target && data_at(*target) != nullptr) {
            later(warning(code.operand, code.shown,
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
        // One unknown mnemonic is enough to give up on the flow, because it might branch anywhere.
        // The warnings queued above do not depend on it and stay.
        if (operation == nullptr) {
            flow_known = false;
            break;
        }
        const long after = static_cast<long>(k) + 1;
        const flow kind = flow_of(*operation);
        // An instruction that stops keeps an empty successor list, so the search below ends at it.
        if (kind == flow::stops) {
            continue;
        }
        const std::optional<long> target =
            takes_mailbox(operation) ? target_of_code(k) : std::optional<long>();
        if (takes_mailbox(operation) && !target) {
            flow_known = false;
            break;
        }
        // An instruction without an operand gets 100 here. No instruction has that number, so it
        // cannot pass for a write into the code in the test below.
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
    // Execution starts in mailbox 0. Index 0 exists, because a program without code was turned
    // away above.
    reached[0] = true;
    while (!pending.empty()) {
        const long k = pending.back();
        pending.pop_back();
        const successors& from = next[static_cast<std::size_t>(k)];
        for (const long to : from.to) {
            // Marking an instruction when it is pushed, and not when it is popped, puts each one
            // on the list at most once, so loops in the program cannot keep the search going.
            // Successors past the code are dropped here.
            if (to < static_cast<long>(code_count) && !reached[static_cast<std::size_t>(to)]) {
                reached[static_cast<std::size_t>(to)] = true;
                pending.push_back(to);
            }
        }
        // Going on from the last instruction leads into whatever follows the code.
        const long after = k + 1;
        // With instructions in mailboxes 0 to 4 and a data item in 5, a reachable last line that
        // can go on leads to 5 and is warned about. Lines that are not reachable never get here.
        if (from.goes_on && after == static_cast<long>(code_count) && data_at(after) != nullptr) {
            const code_line& code = m_code[static_cast<std::size_t>(k)];
            later(warning(code.mnemonic, code.shown,
                          "the program can run on past this line into the data item " +
                              quoted(data_at(after)->name.text),
                          "end the program with STOP, or branch back with B"));
        }
    }
    for (std::size_t k = 1; k < code_count; ++k) {
        // Only the first line of a dead stretch is named: if line k stops and the two after it are
        // unreachable, the second of them has an unreached line in front and is passed over.
        if (!reached[k] && reached[k - 1]) {
            const code_line& before = m_code[k - 1];
            const code_line& code = m_code[k];
            const placed_word& at = code.label.present() ? code.label : code.mnemonic;
            // The line before was reached but did not lead here, so it stops or branches away; the
            // hint names it as the reason.
            later(warning(at, code.shown, "this line can never run",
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
    // A stable sort keeps the order of queuing at equal places, so what explains a message comes
    // before a warning about the same word. The reader's diagnostics are not part of this, as they
    // went out during the run.
    std::stable_sort(m_later.begin(), m_later.end(), [](const pending& a, const pending& b) {
        return a.found.line != b.found.line ? a.found.line < b.found.line
                                            : a.found.column < b.found.column;
    });
    for (const pending& found : m_later) {
        m_out(found.found, found.messages);
    }
}

namespace {

// Escape sequences that terminals read as colours; plain ends any of the others.
const char* const bold = "\033[1m";
const char* const red = "\033[1;31m";
const char* const magenta = "\033[1;35m";
const char* const green = "\033[1;32m";
const char* const cyan = "\033[1;36m";
const char* const plain = "\033[0m";

}  // namespace

void diagnose(std::FILE* source, const std::function<void(const diagnostic&)>& report) {
    analysis watcher(
        analysis::scope::everything,
        [&report](const diagnostic& found, const std::vector<std::size_t>&) { report(found); });
    const std::optional<stage> failed =
        watch_stages(source, nullptr, nullptr, nullptr, watcher, after_failure::run_on);
    // Reads the tables of the run just made, so no other assembly may start on this thread in
    // between.
    watcher.finish(failed);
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
        // In UTF-8 the bytes after the first of a character have 10 as their top bits, so skipping
        // them counts characters and not bytes.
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
    // At least one place is needed, or the count of tildes below would become negative and wrap to
    // a huge size. A word of three places is drawn as `^~~`, one of a single two-byte character as
    // `^`.
    places = std::max(1L, places);
    text += std::string(gutter, ' ') + " | " + pad +
            paint(green, "^" + std::string(static_cast<std::size_t>(places - 1), '~')) + "\n";
    if (!found.hint.empty()) {
        text += std::string(gutter, ' ') + " = " + paint(cyan, "hint:") + " " + found.hint + "\n";
    }
    return text;
}

message_explainer::message_explainer(std::string source_name)
    : m_source_name(std::move(source_name)),
      m_analysis(std::make_unique<analysis>(
          analysis::scope::messages,
          [this](const diagnostic& found, const std::vector<std::size_t>& messages) {
              const std::string text = format_diagnostic(found, m_source_name, false);
              for (const std::size_t number : messages) {
                  // Holds for reported messages, because reported() stores a message before it
                  // hands it on.
                  if (number < m_details.size()) {
                      m_details[number] += text;
                      // The first diagnostic supplies the structured explanation; later ones for
                      // the same message only add their text to the detail.
                      if (!m_messages[number].explained) {
                          m_messages[number].explained =
                              message::explanation{found.line, found.column, found.text,
                                                   found.hint};
                      }
                  }
              }
          })) {}

// Defined here, where analysis is a complete type, as the unique_ptr needs that to delete it.
message_explainer::~message_explainer() = default;

void message_explainer::line_read(const source_line& line, line_use use) {
    m_analysis->line_read(line, use);
}

void message_explainer::reported(const message& found) {
    // Both entries must exist before the analysis hears of the message, because it can answer
    // through the sink within that very call.
    m_messages.push_back(found);
    m_details.emplace_back();
    m_analysis->reported(found);
}

std::vector<message> message_explainer::finish(std::optional<stage> failed) {
    // Has to come first, as it delivers the texts of the later stages' messages that the loop then
    // stores.
    m_analysis->finish(failed);
    for (std::size_t k = 0; k < m_messages.size(); ++k) {
        std::string& detail = m_details[k];
        // Only the final line end goes; those between the lines of a detail stay.
        if (detail.ends_with('\n')) {
            detail.pop_back();
        }
        m_messages[k].detail = std::move(detail);
    }
    m_details.clear();
    // Hands the messages over and leaves none behind, so an explainer serves a single run.
    return std::move(m_messages);
}

}  // namespace quorrel
