// The error file's messages as records: each with the source line it is about, whatever
// way its text counts lines; with the detail that --diagnostics gives it; the same from the
// files on disk as from memory; and --diagnostics reporting no error that the error file
// does not hold, on every golden case and on generated sources.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "assembly.h"
#include "diagnostics.h"
#include "golden_cases.h"
#include "source_map.h"
#include "test_files.h"

namespace {

using quorrel::assemble_in_memory;
using quorrel::message;
using quorrel::message_kind;

std::string program(const std::string& statements) {
    return ".zem\n" + statements + ".END\n";
}

// "LINE:COLUMN:WIDTH TEXT", one record.
std::string summary(const message& found) {
    // The text comes without the newline that ends it in the error file, so it can stand at the
    // end of the summary as it is.
    return std::to_string(found.line) + ":" + std::to_string(found.column) + ":" +
           std::to_string(found.width) + " " + found.text;
}

// Keeps the messages in the order they are reported, so a comparison with an expected list also
// checks order and repeats.
std::vector<std::string> summaries(const std::string& source) {
    std::vector<std::string> found;
    for (const message& one : assemble_in_memory(source).messages) {
        found.push_back(summary(one));
    }
    return found;
}

// One source with the summaries it must give, in order. The name becomes part of the test's name,
// so it must be unique and made of letters and digits.
struct records_case {
    std::string name;
    std::string source;
    std::vector<std::string> expected;
};

class Records : public testing::TestWithParam<records_case> {};

TEST_P(Records, NameTheSourceLineWhateverTheTextCounts) {
    EXPECT_EQ(summaries(GetParam().source), GetParam().expected);
}

// One character more than the 79 a word may have.
const std::string w80(80, 'w');

INSTANTIATE_TEST_SUITE_P(
    Sources, Records,
    testing::Values(
        // A pattern over the texts took the reader's "Word longer" for a mailbox number and
        // found line 11, the line of mailbox 1.
        records_case{"WordTooLongIsASourceLine",
                     ".zem\n        LOAD " + w80 +
                         "\n; 3\n; 4\n; 5\n; 6\n; 7\n; 8\n; 9\n        STOP\n        STOP\n.END\n",
                     {"2:14:80 Word longer than 79 characters on line 1"}},
        // ... and a mnemonic named value for a data row, one mailbox off.
        records_case{"UnknownMnemonicValueIsItsMailbox",
                     program("        STOP\n        STOP\n; between\n        STOP\n"
                             "        value x\n        STOP\n"),
                     {"6:9:5 unknown mnemonic value on line 3"}},
        records_case{"Reader",
                     "; before\n.zem\n        ADD\n.x\n        LOAD a b\n",
                     {"3:9:3 Too few parameters on line 2", "4:1:2 Too few parameters on line 3",
                      "5:9:4 Too many parameters on line 4", "0:0:0 No '.end' in input file"}},
        records_case{"WholeSource",
                     "",
                     {"0:0:0 no '.zem' found in input file", "0:0:0 No '.end' in input file"}},
        // Data row j is mailbox j: the text counts it from 1, the record names its line.
        records_case{"DataValues",
                     program("        STOP\n\n.DC a 1000\n.DC b -5a\n        STOP\n.DC c -\n"),
                     {"4:7:4 numeric value on line 3 is too large to fit in mailbox ",
                      "4:7:4 error in value assignment in function error_check",
                      "5:7:3 non-numeric characters in value -5a on line 4",
                      "7:7:1 error in value assignment in function error_check"}},
        // A duplicate is about the later definition.
        records_case{
            "Duplicates",
            program(".a      STOP\n.a      STOP\n.a      STOP\n.DC n\n.DC n\n"
                    ".DC .a\n"),
            {"3:1:2 duplicate jump name : .a", "4:1:2 duplicate jump name : .a",
             "6:5:1 duplicate DC name : n", "7:5:2 duplicate DC and Jump name : .a",
             "7:5:2 duplicate DC and Jump name : .a", "7:5:2 duplicate DC and Jump name : .a"}},
        records_case{"TooManyMailboxes",
                     [] {
                         // 101 instructions are enough to run out of mailboxes. The message is
                         // about the program as a whole, so its line, column and width are all 0.
                         std::string statements;
                         for (int k = 0; k < 101; ++k) {
                             statements += "        STOP\n";
                         }
                         return program(statements);
                     }(),
                     {"0:0:0 too many mailboxes to assign in input file"}},
        records_case{"CodeGenerator",
                     program("        Load x\n\n        ADD nowhere\n        STOP\n.DC x\n"),
                     {"2:9:4 unknown mnemonic Load on line 0",
                      "4:13:7 undefined operand nowhere on line 1"}},
        records_case{"Assembles", program("        STOP\n"), {}}),
    [](const testing::TestParamInfo<records_case>& info) { return info.param.name; });

// The single bad value `abc` is reported three times, and the three records must agree in kind,
// stage and arguments.
TEST(Records, CarryKindStageAndArguments) {
    const std::vector<message> found =
        assemble_in_memory(program("        STOP\n.DC x abc\n")).messages;
    ASSERT_EQ(found.size(), 3u);
    for (const message& one : found) {
        EXPECT_EQ(one.kind, message_kind::non_numeric_value);
        EXPECT_EQ(one.found_by, quorrel::stage::error_check);
        // The text comes first and the number last, the order that text_argument and
        // number_argument rely on. The number is 2 because the value is in mailbox 1, after the
        // STOP, and this kind counts from 1.
        EXPECT_EQ(one.arguments, (std::vector<quorrel::message_argument>{std::string("abc"), 2L}));
        // Details were not asked for, so both the full detail and its short form stay empty.
        EXPECT_EQ(one.detail, "");
        EXPECT_FALSE(one.explained);
    }
    // `ADD` without an operand is an error, so the empty list here comes from switching the
    // messages off and not from a clean source.
    EXPECT_EQ(assemble_in_memory(program("        ADD\n"), {.with_messages = false}).messages,
              std::vector<message>{});
}

// What --diagnostics says about a message, as the window's tooltip shows it: once for each
// message it explains.
TEST(Details, AreTheDiagnosticsOfEachMessage) {
    // Holds a mistake for the reader, the missing operand of `ADD`, and one for the later check,
    // the value `abc`. The reader's failure ends the run, so a single message is expected.
    const std::string source = program("        ADD\n        STOP\n.DC x abc\n");
    const std::vector<message> reader =
        assemble_in_memory(source, {.with_details = true, .details_source_name = "prog.asm"})
            .messages;
    ASSERT_EQ(reader.size(), 1u);
    // The eight leading spaces put `ADD` at column 9, and the marker is as wide as the word: one
    // `^` and two `~` for its three letters.
    EXPECT_EQ(reader[0].detail,
              "prog.asm:2:9: error: too few parameters: `ADD` needs an operand\n"
              "    2 |         ADD\n"
              "      |         ^~~\n"
              "      = hint: only STOP, READ and PRINT stand without an operand");
    // The same first words, for a front end that lists them without the source line.
    EXPECT_EQ(reader[0].explained,
              (message::explanation{2, 9, "too few parameters: `ADD` needs an operand",
                                    "only STOP, READ and PRINT stand without an operand"}));

    // No source name is given here, so the detail falls back to `source.asm`.
    const std::vector<message> checker =
        assemble_in_memory(program("        STOP\n.DC x abc\n"), {.with_details = true}).messages;
    ASSERT_EQ(checker.size(), 3u);
    const std::string detail =
        "source.asm:3:7: error: the value `abc` is not a number\n"
        "    3 | .DC x abc\n"
        "      |       ^~~\n"
        "      = hint: a value is written in decimal digits, with `-` in front when it is "
        "negative";
    // All three reports of the one bad value carry the same detail. Column 7 follows from the six
    // characters of `.DC x ` before the value.
    for (const message& one : checker) {
        EXPECT_EQ(one.detail, detail);
        ASSERT_TRUE(one.explained);
        EXPECT_EQ(one.explained->line, 3);
        EXPECT_EQ(one.explained->column, 7);
        EXPECT_EQ(one.explained->text, "the value `abc` is not a number");
    }

    // Two words too long on one line are one message with both.
    const std::vector<message> words =
        assemble_in_memory(program("." + w80 + " LOAD " + w80 + "\n"), {.with_details = true})
            .messages;
    // A marker has one `^` and goes on with `~`, so two `^` in the detail mean that two words are
    // pointed at: the label of 81 characters and the operand of 80.
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(std::count(words[0].detail.begin(), words[0].detail.end(), '^'), 2);
}

// Without a header the reader never looks for the terminator: where the source has one,
// both messages are explained by the missing header alone.
TEST(Details, OfAMissingHeaderExplainTheMissingTerminatorToo) {
    const std::string header =
        "source.asm:1:1: error: no header line: `.Zem` is not the header\n"
        "    1 | .Zem\n"
        "      | ^~~~\n"
        "      = hint: the header is `.zem` or `.ZEM` at the start of a line";
    // `.Zem` is refused because the header is accepted in all small or all capital letters. The
    // source does end in `.END`, yet a message about the terminator is still reported.
    const std::vector<message> found =
        assemble_in_memory(".Zem\n        STOP\n.END\n", {.with_details = true}).messages;
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].kind, message_kind::no_header);
    EXPECT_EQ(found[0].detail, header);
    EXPECT_EQ(found[1].kind, message_kind::no_terminator);
    EXPECT_EQ(found[1].detail, header);
    // Both are shown where the header was looked for.
    ASSERT_TRUE(found[1].explained);
    EXPECT_EQ(found[1].explained, found[0].explained);
    EXPECT_EQ(found[1].explained->line, 1);
    EXPECT_EQ(found[1].explained->column, 1);

    // With no terminator either, each message has its own.
    const std::vector<message> neither =
        assemble_in_memory(".Zem\n        STOP\n", {.with_details = true}).messages;
    // The size is asserted first because the next check reads the second message. That one points
    // at 2:13, just past the twelve characters of the last line, eight spaces and `STOP`.
    ASSERT_EQ(neither.size(), 2u);
    EXPECT_TRUE(neither[1].detail.starts_with(
        "source.asm:2:13: error: no terminator line `.end` in the source"))
        << neither[1].detail;
}

TEST(Details, FromFilesNameTheSourceWithoutItsFolder) {
    const test_support::scratch_dir scratch;
    std::filesystem::create_directory(scratch / "sub");
    const std::string source = program("        STOP\n        Load x\n.DC x 1x\n");
    test_support::writeFile(scratch / "sub" / "prog.asm", source);
    // The path is given without `.asm`, though the file on disk is `prog.asm`.
    const quorrel::file_result on_disk =
        quorrel::assemble_files((scratch / "sub" / "prog").string(), {.with_details = true});
    // The name has to be the bare file name the disk run puts in its details, because the records
    // are compared whole, details included.
    const quorrel::memory_result in_memory =
        assemble_in_memory(source, {.with_details = true, .details_source_name = "prog.asm"});
    ASSERT_EQ(on_disk.failed, quorrel::stage::error_check);
    ASSERT_FALSE(on_disk.messages.empty());
    EXPECT_EQ(on_disk.messages, in_memory.messages);
    EXPECT_TRUE(on_disk.messages[0].detail.starts_with("prog.asm:4:7: error: "));
}

// The word a record points at, as the source holds it.
std::string word_at(const std::string& source, const message& found) {
    std::size_t start = 0;
    for (long line = 1; line < found.line && start != std::string::npos; ++line) {
        start = source.find('\n', start);
        // npos is kept as it is: adding 1 would wrap it to 0, and a line past the end would
        // quietly be read as the first line.
        start = start == std::string::npos ? start : start + 1;
    }
    if (start == std::string::npos) {
        // A text that no word of the sources equals, so a wrong line shows up as a failed
        // comparison and not as an exception from substr.
        return "(no such line)";
    }
    // Columns count from 1. A record about the whole source has column 0 and must not be passed
    // here, as the subtraction would wrap.
    return source.substr(start + static_cast<std::size_t>(found.column - 1),
                         static_cast<std::size_t>(found.width));
}

// Asks which alternative is held before it is read, so std::get does not throw. Whatever is not a
// number is taken as text.
quorrel::format_arg as_format_arg(const quorrel::message_argument& argument) {
    return std::holds_alternative<long>(argument)
               ? quorrel::format_arg(std::get<long>(argument))
               : quorrel::format_arg(std::get<std::string>(argument));
}

// The text the record's form makes of its arguments.
std::string text_of(const message& found) {
    const std::string_view form = quorrel::form_of(found.kind).text;
    const std::vector<quorrel::message_argument>& arguments = found.arguments;
    // The arguments go to formatted as a braced list, whose length is fixed in the code, so each
    // count has its own case. Two is the most that is passed on; a form with three arguments would
    // need a case of its own.
    switch (arguments.size()) {
        case 0:
            return quorrel::formatted(form);
        case 1:
            return quorrel::formatted(form, {as_format_arg(arguments[0])});
        default:
            return quorrel::formatted(form,
                                      {as_format_arg(arguments[0]), as_format_arg(arguments[1])});
    }
}

long number_argument(const message& found) {
    return std::get<long>(found.arguments.back());
}

// The word a message quotes is its first argument. Throws if that is a number.
std::string text_argument(const message& found) {
    return std::get<std::string>(found.arguments.front());
}

// The record's line and word against what its text says, by the way its kind counts.
void check_records(const std::string& source, const std::string& what) {
    SCOPED_TRACE(what);
    // Asks for the details too, as they are checked against the record's line further down.
    const quorrel::memory_result result = assemble_in_memory(source, {.with_details = true});
    // Source lines indexed by mailbox from 0, with data rows after the instructions wherever they
    // stand in the source.
    const quorrel::source_map line_of = quorrel::map_source_lines(source);

    // Collects the texts in the order of the records, to be compared with the whole error file at
    // the end. A record missing, added or out of order shows up there.
    std::string lines;
    for (const message& found : result.messages) {
        SCOPED_TRACE(found.text);
        lines += found.text + "\n";
        const quorrel::message_form& form = quorrel::form_of(found.kind);
        EXPECT_EQ(found.found_by, form.found_by);
        // The messages of one run all come from the stage that failed.
        EXPECT_EQ(found.found_by, result.failed);
        EXPECT_EQ(text_of(found), found.text + "\n");
        switch (form.line) {
            case quorrel::line_reference::whole_source:
                EXPECT_EQ(found.line, 0);
                break;
            case quorrel::line_reference::source_line_from_0:
                EXPECT_EQ(found.line, number_argument(found) + 1);
                break;
            case quorrel::line_reference::data_row_from_1:
                EXPECT_EQ(found.line,
                          line_of.at(static_cast<std::size_t>(number_argument(found) - 1)));
                break;
            case quorrel::line_reference::mailbox_from_0:
                EXPECT_EQ(found.line, line_of.at(static_cast<std::size_t>(number_argument(found))));
                break;
            // These texts have no number to work the line out from, so it is only checked that the
            // record names one.
            case quorrel::line_reference::data_value:
            case quorrel::line_reference::later_definition:
                EXPECT_GT(found.line, 0);
                break;
        }
        switch (found.kind) {
            case message_kind::duplicate_jump_name:
            case message_kind::duplicate_dc_name:
            case message_kind::duplicate_dc_and_jump_name:
            case message_kind::unknown_mnemonic:
            case message_kind::undefined_operand:
            case message_kind::non_numeric_value:
                EXPECT_EQ(word_at(source, found), text_argument(found));
                break;
            // The minus sign belongs to the message's form and not to its argument: for `-5a` the
            // argument is `5a`, while the record points at the whole word.
            case message_kind::non_numeric_negative_value:
                EXPECT_EQ(word_at(source, found), "-" + text_argument(found));
                break;
            // The text does not quote the word, so its width is checked in place of its letters.
            case message_kind::word_too_long:
                EXPECT_GT(found.width, quorrel::max_word_length);
                break;
            default:
                break;
        }
        // The details stand on the record's line.
        ASSERT_FALSE(found.detail.empty());
        if (found.line > 0) {
            EXPECT_TRUE(found.detail.starts_with("source.asm:" + std::to_string(found.line) + ":"))
                << found.detail;
        }
    }
    EXPECT_EQ(lines, result.error_file_text);

    // Every error of --diagnostics is one the error file reports, on the same line.
    for (const quorrel::diagnostic& found : quorrel::diagnose_text(source)) {
        if (found.level != quorrel::severity::error) {
            continue;
        }
        // Must hold before the lambda below dereferences it. A failure here leaves check_records,
        // but the caller goes on to the next source.
        ASSERT_TRUE(found.explains.has_value()) << found.text;
        EXPECT_TRUE(std::any_of(result.messages.begin(), result.messages.end(),
                                [&](const message& reported) {
                                    return reported.kind == *found.explains &&
                                           (reported.line == 0 || reported.line == found.line);
                                }))
            << found.line << ": " << found.text;
    }
}

TEST(ErrorFileAndDiagnostics, AgreeOnEveryGoldenCase) {
    // Counts the sources really checked, so that an empty or misplaced folder of cases cannot pass
    // as success. Cases without an `input.asm` are skipped and not counted.
    int checked = 0;
    for (const std::string& name : golden_cases::names()) {
        const std::filesystem::path path = golden_cases::dir / name / "input.asm";
        if (std::filesystem::exists(path)) {
            check_records(test_support::readFile(path), name);
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

// Sources of every statement form, right and wrong, long enough to run out of mailboxes
// and short enough to fit, some without a header or a terminator.
std::vector<std::string> generated_sources() {
    const std::vector<std::string> mnemonics = {"STOP", "ADD",  "SUB", "STO",  "STA",   "LOAD",
                                                "B",    "BZ",   "BP",  "READ", "PRINT", "stop",
                                                "add",  "Load", "Foo", ".DC",  "value"};
    // Besides plain names there are ones that differ in case, start with a dot or a digit, are
    // numbers, or are too long for a word.
    const std::vector<std::string> names = {"x",     "y",     "a",  "loop",    "dup",
                                            "Count", "count", ".x", "1x",      "7",
                                            "042",   "100",   "-1", "nowhere", w80};
    const std::vector<std::string> values = {"0",    "5",    "-12", "1000", "12a", "abc", "+5", "-",
                                             "-500", "-501", "007", "1x",   "-0",  "-5a", "999"};
    // The seed is fixed, so a repeated run meets the same sources, and the number in a failure's
    // trace leads back to its source. Adding, removing or reordering draws changes all the sources
    // that follow.
    std::mt19937 random(20240611);
    // Returns a copy, which it must: some calls below pass a temporary list that is gone after the
    // call. The list must not be empty.
    const auto pick = [&random](const std::vector<std::string>& from) {
        return from[random() % from.size()];
    };
    const auto chance = [&random](int percent) {
        return static_cast<int>(random() % 100) < percent;
    };
    const auto statement = [&]() -> std::string {
        // Of 20 equally likely numbers, 0 to 6 give a plain instruction, 7 to 10 one with a label,
        // 11 to 15 a data row, and 16 to 19 one of the odd lines at the end.
        const int form = static_cast<int>(random() % 20);
        if (form < 7) {
            std::string line = "        " + pick(mnemonics);
            // Each chance counts as 0 or 1, so there are no, one or two operands: none in 27 of
            // 100 lines (0.3 x 0.9) and two in 7, whether or not the mnemonic takes one.
            for (int words = chance(70) + chance(10); words > 0; --words) {
                line += " " + pick(names);
            }
            return line;
        }
        if (form < 11) {
            // The dot is put before any name, so `.x` becomes `..x` and the long name grows to 81
            // characters.
            std::string line = "." + pick(names) + " " + pick(mnemonics);
            for (int words = chance(70) + chance(5); words > 0; --words) {
                line += " " + pick(names);
            }
            return line;
        }
        if (form < 16) {
            std::string line = ".DC " + pick(names);
            for (int words = chance(70) + chance(5); words > 0; --words) {
                line += " " + pick(values);
            }
            return line;
        }
        const std::vector<std::string> others = {"; a comment", "", " .END", ".x", "READ"};
        return pick(others);
    };
    // The number of statements. The odd lines include comments and blanks, so a source of 110
    // statements may still fit the mailboxes while one of 150 is likely to overrun them.
    const std::vector<int> lengths = {1, 3, 8, 20, 60, 110, 150};
    std::vector<std::string> sources;
    for (int k = 0; k < 300; ++k) {
        // 15 of 100 sources leave the usual header, and two of the three replacements are no
        // header at all. The third puts a comment before a good header, which is allowed.
        std::string source = chance(85) ? ".zem\n" : pick({"", ".Zem\n", "; c\n.zem\n"});
        for (int n = lengths[random() % lengths.size()]; n > 0; --n) {
            source += statement() + "\n";
        }
        // `.end` comes without a newline, so some sources stop in the middle of their last line.
        source += chance(85) ? ".END\n" : pick({"", ".end", "x\n"});
        sources.push_back(source);
    }
    return sources;
}

TEST(ErrorFileAndDiagnostics, AgreeOnGeneratedSources) {
    const std::vector<std::string> sources = generated_sources();
    // The stage each source failed in, with nullopt for a program that assembles. The comparison
    // at the end keeps the generator honest: if a change to it stops reaching one of the stages,
    // this fails. Opening files is not among them, as these sources stay in memory.
    std::set<std::optional<quorrel::stage>> outcomes;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        check_records(sources[k], "generated source " + std::to_string(k));
        outcomes.insert(assemble_in_memory(sources[k]).failed);
    }
    // The sources meet every stage's messages, and programs that assemble.
    EXPECT_EQ(outcomes, (std::set<std::optional<quorrel::stage>>{
                            std::nullopt, quorrel::stage::get_data, quorrel::stage::error_check,
                            quorrel::stage::assemble_data}));
}

// The reference quotes every message Quorrel writes, with a word in capitals (or an example)
// for each of its texts and numbers.
std::string quoted_pattern(std::string_view form) {
    // The forms end in a newline for the error file, which a quote in the reference does not have.
    if (form.ends_with('\n')) {
        form.remove_suffix(1);
    }
    std::string pattern = "\"";
    for (std::size_t k = 0; k < form.size(); ++k) {
        // The bound on k lets a `%` at the very end stand for itself, as does one before any other
        // letter.
        if (form[k] == '%' && k + 1 < form.size() && (form[k + 1] == 'd' || form[k + 1] == 's')) {
            // The increment steps over the letter after `%`. A text may be anything but a
            // quotation mark, so the match cannot run past the end of the quote into the next one.
            pattern += form[++k] == 'd' ? "(?:[A-Z]+|[0-9]+)" : "[^\"]+";
        } else if (std::string_view("\\^$.|?*+()[]{}").find(form[k]) != std::string_view::npos) {
            // Characters with a meaning in a regular expression are escaped, so `(a.b)` in a form
            // matches just those five characters.
            pattern += std::string("\\") + form[k];
        } else {
            pattern += form[k];
        }
    }
    return pattern + "\"";
}

TEST(Reference, QuotesEveryMessage) {
    std::string reference = test_support::readFile(QUORREL_REFERENCE);
    // A quote may be wrapped onto the next line.
    std::replace(reference.begin(), reference.end(), '\n', ' ');
    // Gathers the messages from three places: the table of forms, the line that tells which stage
    // gave up, and the console messages with the program's name in front.
    std::vector<std::string> messages;
    for (const quorrel::message_form& form : quorrel::message_forms) {
        messages.emplace_back(form.text);
    }
    // The stages are listed by hand, so a new one has to be added here for its line to be looked
    // for.
    for (const quorrel::stage failed :
         {quorrel::stage::open_files, quorrel::stage::get_data, quorrel::stage::error_check,
          quorrel::stage::assemble_data}) {
        messages.push_back(quorrel::abort_line(failed));
    }
    for (const std::string_view form : quorrel::console_message::all) {
        messages.push_back("Quorrel: " + std::string(form));
    }
    for (const std::string& text : messages) {
        // EXPECT and not ASSERT, so one run lists all the messages the reference lacks.
        EXPECT_TRUE(std::regex_search(reference, std::regex(quoted_pattern(text))))
            << "docs/language.md does not quote " << text;
    }
}

// The placeholders stand for what they must, and nothing else passes.
TEST(Reference, PatternsMatchPlaceholdersOnly) {
    // Digits and capitals both stand for a number, so the example with 79 and `N` passes, while
    // leaving out either number fails. The quotation marks are part of the pattern, and text
    // around the quote does no harm.
    const std::regex word(quoted_pattern("Word longer than %d characters on line %d\n"));
    EXPECT_TRUE(std::regex_search("a \"Word longer than 79 characters on line N\" b", word));
    EXPECT_FALSE(std::regex_search("\"Word longer than 79 characters on line\"", word));
    EXPECT_FALSE(std::regex_search("\"Word longer than characters on line N\"", word));
    // The minus sign before `%s` is part of the form, so a quote without it is a different
    // message.
    const std::regex negative(quoted_pattern("non-numeric characters in value -%s on line %d"));
    EXPECT_TRUE(std::regex_search("\"non-numeric characters in value -V on line N\"", negative));
    EXPECT_FALSE(std::regex_search("\"non-numeric characters in value V on line N\"", negative));
    // An unescaped dot would let `aXb` pass for `a.b`.
    const std::regex dotted(quoted_pattern("duplicate jump name : %s (a.b)"));
    EXPECT_TRUE(std::regex_search("\"duplicate jump name : .L (a.b)\"", dotted));
    EXPECT_FALSE(std::regex_search("\"duplicate jump name : .L (aXb)\"", dotted));
}

}  // namespace
