#include "case_loading.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "byte_order_mark.h"
#include "check_messages.h"
#include "file_loading.h"
#include "number.h"
#include "text_file.h"
#include "whole_number.h"

namespace check {

namespace {

namespace fs = std::filesystem;

// A decimal without exponent, "[-]DIGITS[.DIGITS]", as std::from_chars reads it in fixed
// format; false when it is none or lies beyond a double.
bool readFixed(std::string_view text, double& value) {
#ifndef __EMSCRIPTEN__
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    return error == std::errc() && last == end;
#else
    // Emscripten's C++ library has no from_chars for floating point.
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    const std::size_t point = digits.find('.');
    const auto allDigits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const bool wellFormed = point == std::string_view::npos
                                ? !digits.empty() && allDigits(digits)
                                : digits.size() > 1 && allDigits(digits.substr(0, point)) &&
                                      allDigits(digits.substr(point + 1));
    if (!wellFormed) {
        return false;
    }
    const std::string copy(text);
    errno = 0;
    value = std::strtod(copy.c_str(), nullptr);
    return errno != ERANGE;
#endif
}

// Enough for ten million cases; a larger file is a mistake, such as a device given by name.
constexpr std::uintmax_t kMaxCaseFileBytes = 256u << 20;
// A teacher fixing a file wants the first few messages, not thousands.
constexpr std::size_t kMaxErrorsShown = 20;

constexpr std::string_view kArrow = "->";
constexpr std::string_view kMaxStepsKey = "max-steps=";
constexpr std::string_view kWeightKey = "weight=";

class error_list {
  public:
    explicit error_list(std::vector<std::string>& errors) : m_errors(errors) {}
    ~error_list() {
        if (m_hidden > 0) {
            m_errors.push_back(messages::moreErrors(m_hidden));
        }
    }
    void add(std::string message) {
        if (m_errors.size() < kMaxErrorsShown) {
            m_errors.push_back(std::move(message));
        } else {
            ++m_hidden;
        }
    }

  private:
    std::vector<std::string>& m_errors;
    std::size_t m_hidden = 0;
};

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\v\f");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\v\f");
    return text.substr(first, last - first + 1);
}

constexpr std::string_view kBlanks = " \t\r\v\f";

// The words of a text one at a time: a line of millions of values needs no list of them.
class word_reader {
  public:
    explicit word_reader(std::string_view text) : m_text(text) {}
    std::optional<std::string_view> next() {
        const auto at = m_text.find_first_not_of(kBlanks, m_at);
        if (at == std::string_view::npos) {
            m_at = m_text.size();
            return std::nullopt;
        }
        m_at = std::min(m_text.find_first_of(kBlanks, at), m_text.size());
        return m_text.substr(at, m_at - at);
    }

  private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

// So that a long list of values is stored once, not grown through copies of itself.
std::size_t wordCount(std::string_view text) {
    std::size_t count = 0;
    for (word_reader reader(text); reader.next();) {
        ++count;
    }
    return count;
}

// A value as a person writes it: 7, -1, +3, or as brimlow-run prints it, 007, -001.
std::optional<std::int64_t> wholeNumber(std::string_view word) {
    if (!word.empty() && word.front() == '+') {
        word.remove_prefix(1);
        if (!word.empty() && word.front() == '-') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto [last, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || last != end) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        // Far out of range, but a number all the same.
        return word.front() == '-' ? INT64_MIN : INT64_MAX;
    }
    return value;
}

// Calls onLine(line, lineNumber) for every line, numbered from 1. A line ends at '\n' or at
// the end of the text, and a last line without one still counts; a CR before the '\n'
// stays in the line, for trim to take.
template <class F>
void forEachLine(std::string_view text, F onLine) {
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = std::min(text.find('\n', at), text.size());
        onLine(text.substr(at, end - at), ++lineNumber);
        at = end + 1;
    }
}

bool machineValue(std::int64_t value) {
    return !number().outOfRange(value);
}

// The names seen so far, for the duplicate check: a slot a name, pointing at the case that
// holds it, or at the copy kept of a name whose line was refused. A few bytes a case
// instead of a map's node with its own copy of the name.
class name_index {
  public:
    explicit name_index(const case_list& cases) : m_cases(cases) {}

    void expect(std::size_t names) { grow(names); }

    // The line of the first case with this name, if there was one.
    std::optional<std::size_t> find(std::string_view name) const {
        if (m_slots.empty()) {
            return std::nullopt;
        }
        for (std::size_t at = start(name);; at = (at + 1) & (m_slots.size() - 1)) {
            if (m_slots[at] == kEmpty) {
                return std::nullopt;
            }
            if (nameOf(m_slots[at]) == name) {
                return lineOf(m_slots[at]);
            }
        }
    }
    // The list's last case, or a refused line's name with its line.
    void addLastCase() { insert(static_cast<std::uint32_t>(m_cases.size() - 1)); }
    void addRefused(std::string_view name, std::size_t line) {
        m_refused.push_back({m_refusedNames.size(), name.size(), line});
        m_refusedNames.append(name);
        insert(kRefused | static_cast<std::uint32_t>(m_refused.size() - 1));
    }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
    static constexpr std::uint32_t kRefused = 0x80000000;
    struct refused {
        std::size_t at;
        std::size_t size;
        std::size_t line;
    };

    std::string_view nameOf(std::uint32_t slot) const {
        if ((slot & kRefused) != 0) {
            const refused& r = m_refused[slot & ~kRefused];
            return std::string_view(m_refusedNames).substr(r.at, r.size);
        }
        return m_cases[slot].name;
    }
    std::size_t lineOf(std::uint32_t slot) const {
        return (slot & kRefused) != 0 ? m_refused[slot & ~kRefused].line : m_cases[slot].line;
    }
    std::size_t start(std::string_view name) const {
        return std::hash<std::string_view>{}(name) & (m_slots.size() - 1);
    }
    void insert(std::uint32_t slot) {
        if (2 * (++m_count) > m_slots.size()) {
            grow(m_count);
        }
        place(slot);
    }
    void place(std::uint32_t slot) {
        std::size_t at = start(nameOf(slot));
        while (m_slots[at] != kEmpty) {
            at = (at + 1) & (m_slots.size() - 1);
        }
        m_slots[at] = slot;
    }
    // At most half full, so that a search ends soon.
    void grow(std::size_t names) {
        std::size_t size = 16;
        while (size < 2 * names) {
            size *= 2;
        }
        if (size <= m_slots.size()) {
            return;
        }
        std::vector<std::uint32_t> old(size, kEmpty);
        old.swap(m_slots);
        for (const std::uint32_t slot : old) {
            if (slot != kEmpty) {
                place(slot);
            }
        }
    }

    const case_list& m_cases;
    std::vector<std::uint32_t> m_slots;
    std::size_t m_count = 0;
    std::vector<refused> m_refused;
    std::string m_refusedNames;
};

class case_file_parser {
  public:
    case_file_parser(std::string_view text, const std::string& fileName, case_set& result)
        : m_text(text), m_fileName(fileName), m_result(result), m_errors(result.errors) {}

    void parse() {
        std::string_view text = m_text;
        // A byte-order mark is an editor's, not part of the first case.
        if (text.starts_with("\xEF\xBB\xBF")) {
            text.remove_prefix(3);
        }
        // Stored once at their size, instead of grown through copies of themselves.
        const std::size_t lines =
            static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        m_result.cases.reserve(lines, wordCount(text));
        m_names.expect(lines);
        forEachLine(text, [this](std::string_view line, std::size_t lineNumber) {
            parseLine(line, lineNumber);
        });
        if (m_result.cases.empty() && m_result.errors.empty()) {
            m_errors.add(m_fileName + ": " + messages::kNoCases);
        }
    }

  private:
    void parseLine(std::string_view line, std::size_t lineNumber) {
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) {
            return;
        }
        m_line = lineNumber;
        m_lineOk = true;
        case_fields c;
        c.line = lineNumber;
        std::vector<std::int32_t>& values = m_result.cases.pendingValues();
        const std::size_t valuesBefore = values.size();

        const auto arrow = line.find(kArrow);
        if (arrow == std::string_view::npos) {
            fail(messages::kNoArrow);
            return;
        }
        if (line.find(kArrow, arrow + kArrow.size()) != std::string_view::npos) {
            fail(messages::kTwoArrows);
            return;
        }
        std::string_view input = line.substr(0, arrow);
        const std::string_view output = line.substr(arrow + kArrow.size());

        if (const auto colon = input.find(':'); colon != std::string_view::npos) {
            c.name = std::string(trim(input.substr(0, colon)));
            input = input.substr(colon + 1);
            if (c.name.empty()) {
                fail(messages::kEmptyName);
            }
        } else {
            c.name = "line " + std::to_string(lineNumber);
        }

        word_reader inboxWords(input);
        while (const auto next = inboxWords.next()) {
            const std::string_view word = *next;
            const auto value = wholeNumber(word);
            if (!value) {
                fail(messages::notANumber(word));
            } else if (!machineValue(*value)) {
                fail(messages::kInboxRange);
            } else {
                values.push_back(static_cast<std::int32_t>(*value));
            }
        }
        const std::size_t inboxSize = values.size() - valuesBefore;
        parseOutput(output, c);

        // The first line with a name keeps it, even a line refused for another reason.
        bool known = false;
        if (!c.name.empty()) {
            if (const auto line = m_names.find(c.name)) {
                known = true;
                fail(messages::duplicateName(c.name, *line));
            }
        }
        if (m_lineOk) {
            m_result.cases.add(c, inboxSize);
            m_names.addLastCase();
        } else {
            m_result.cases.dropPending();
            if (!known && !c.name.empty()) {
                m_names.addRefused(c.name, lineNumber);
            }
        }
    }

    void parseOutput(std::string_view output, case_fields& c) {
        std::vector<std::int32_t>& values = m_result.cases.pendingValues();
        word_reader list(output);
        bool valuesDone = false;
        bool haltGiven = false;
        bool weightGiven = false;
        while (const auto next = list.next()) {
            std::string_view word = *next;
            if (word.starts_with('!')) {
                valuesDone = true;
                word.remove_prefix(1);
                if (word.empty()) {
                    const auto halt = list.next();
                    if (!halt) {
                        fail(messages::kHaltMissing);
                        continue;
                    }
                    word = *halt;
                }
                if (haltGiven) {
                    fail(messages::kOneHalt);
                } else if (const auto kind = haltFromWord(word)) {
                    c.expectedHalt = *kind;
                } else {
                    fail(messages::unknownHalt(word));
                }
                haltGiven = true;
            } else if (word.starts_with(kMaxStepsKey)) {
                valuesDone = true;
                if (c.maxSteps) {
                    fail(messages::repeatedSetting(kMaxStepsKey));
                }
                c.maxSteps = maxSteps(word.substr(kMaxStepsKey.size()));
            } else if (word.starts_with(kWeightKey)) {
                valuesDone = true;
                if (weightGiven) {
                    fail(messages::repeatedSetting(kWeightKey));
                }
                weightGiven = true;
                c.weight = weight(word.substr(kWeightKey.size()));
            } else if (const auto visibility = visibilityFromWord(word)) {
                valuesDone = true;
                if (c.visibility != case_visibility::unset) {
                    fail(messages::kOneVisibility);
                }
                c.visibility = *visibility;
            } else if (const auto value = wholeNumber(word)) {
                if (valuesDone) {
                    fail(messages::kValuesFirst);
                } else if (!machineValue(*value)) {
                    fail(messages::kOutboxRange);
                } else {
                    values.push_back(static_cast<std::int32_t>(*value));
                }
            } else if (word.find('=') != std::string_view::npos) {
                fail(messages::unknownSetting(word));
            } else {
                fail(messages::notANumber(word));
            }
        }
    }

    std::uint64_t maxSteps(std::string_view text) {
        const auto value = cli::wholeNumberFromOne<std::uint64_t>(text);
        if (!value) {
            fail(messages::kMaxStepsValue);
            return 1;
        }
        return *value;
    }

    double weight(std::string_view text) {
        double value = 0;
        if (text.empty() || !readFixed(text, value) || !std::isfinite(value) || value < 0) {
            fail(messages::kWeightValue);
            return 0;
        }
        return value;
    }

    void fail(std::string_view message) {
        m_lineOk = false;
        m_errors.add(m_fileName + ":" + std::to_string(m_line) + ": " + std::string(message));
    }

    std::string_view m_text;
    const std::string& m_fileName;
    case_set& m_result;
    error_list m_errors;
    name_index m_names{m_result.cases};
    std::size_t m_line = 0;
    bool m_lineOk = true;
};

// Reads the whole file, refusing what cannot be a case file.
std::optional<std::string> readCaseFile(const std::string& path, error_list& errors) {
    read_failure failure = read_failure::none;
    auto text = readTextFile(path, kMaxCaseFileBytes, failure);
    if (!text) {
        errors.add(
            path + ": " +
            (failure == read_failure::tooLarge ? messages::kTooLarge : messages::kCannotRead));
        return text;
    }
    text->erase(0, byteOrderMarkLength(*text));
    return text;
}

// Ends its input after as many bytes as a case file may hold, so that an inbox file of
// endless lines (a stream of zeros) stops where a case file would.
class capped_source final : public byte_source {
  public:
    explicit capped_source(byte_source& input) : m_input(input) {}
    std::size_t read(char* buffer, std::size_t size) override {
        if (m_exceeded) {
            return 0;
        }
        const std::size_t got = m_input.read(buffer, size);
        m_bytes += got;
        m_exceeded = m_bytes > kMaxCaseFileBytes;
        return m_exceeded ? 0 : got;
    }
    bool failed() const override { return m_exceeded || m_input.failed(); }
    bool exceeded() const { return m_exceeded; }

  private:
    byte_source& m_input;
    std::uintmax_t m_bytes = 0;
    bool m_exceeded = false;
};

// An inbox file of a pair, read as brimlow-run reads one, within a case file's size.
void readInboxFile(const std::string& path, case_fields& c, error_list& errors) {
    file_source file(path);
    capped_source capped(file);
    loaded_file inbox;
    inbox.failure = load_failure::incorrectPath;
    if (file.opened()) {
        inbox = readValues(capped, file_kind::inbox);
    }
    if (capped.exceeded()) {
        errors.add(path + ": " + messages::kInboxTooLarge);
    } else if (inbox.failure == load_failure::incorrectPath) {
        errors.add(path + ": " + messages::kCannotRead);
    } else if (inbox.failure == load_failure::tooLarge) {
        errors.add(path + ": " + messages::kInboxTooLarge);
    } else if (inbox.failure == load_failure::illegalNumber) {
        errors.add(path + ":" + std::to_string(inbox.illegalLine + 1) + ": " +
                   messages::kInboxRange);
    } else {
        c.inbox.assign(inbox.values.begin(), inbox.values.end());
    }
}

// An outbox file holds one value a line as brimlow-run prints them.
void readOutboxFile(const std::string& path, case_fields& c, error_list& errors) {
    const auto text = readCaseFile(path, errors);
    if (!text) {
        return;
    }
    forEachLine(*text, [&](std::string_view line, std::size_t lineNumber) {
        const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
        const auto value = wholeNumber(trim(line));
        if (!value) {
            errors.add(where + messages::kOutboxLine);
        } else if (!machineValue(*value)) {
            errors.add(where + messages::kOutboxRange);
        } else {
            c.outbox.push_back(static_cast<std::int32_t>(*value));
        }
    });
}

void loadFolder(const std::string& folder, case_set& result) {
    result.cases = case_list(folder);
    error_list errors(result.errors);
    // Sorted by name, so the report's order is the same on every system.
    std::map<std::string, std::pair<bool, bool>> pairs;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string file = it->path().filename().string();
        for (const bool inbox : {true, false}) {
            const std::string_view suffix = inbox ? kInboxSuffix : kOutboxSuffix;
            if (file.size() > suffix.size() && file.ends_with(suffix)) {
                auto& seen = pairs[file.substr(0, file.size() - suffix.size())];
                (inbox ? seen.first : seen.second) = true;
            }
        }
    }
    if (error) {
        errors.add(folder + ": " + messages::kCannotRead);
        return;
    }
    for (const auto& [name, seen] : pairs) {
        const std::string base = (fs::path(folder) / name).string();
        if (!seen.first || !seen.second) {
            const std::string present =
                base + std::string(seen.first ? kInboxSuffix : kOutboxSuffix);
            const std::string absent =
                name + std::string(seen.first ? kOutboxSuffix : kInboxSuffix);
            errors.add(present + ": " + messages::missingPartner(absent));
            continue;
        }
        case_fields c;
        c.name = name;
        readInboxFile(base + std::string(kInboxSuffix), c, errors);
        readOutboxFile(base + std::string(kOutboxSuffix), c, errors);
        result.cases.add(c);
    }
    if (pairs.empty()) {
        errors.add(folder + ": " + messages::kNoCases);
    }
}

}  // namespace

case_set parseCaseFile(std::string_view text, const std::string& fileName) {
    case_set result;
    result.cases = case_list(fileName);
    case_file_parser(text, fileName, result).parse();
    if (!result.loaded()) {
        result.cases.clear();
    }
    return result;
}

case_set loadCases(const std::string& path) {
    std::error_code error;
    if (fs::is_directory(path, error)) {
        case_set result;
        loadFolder(path, result);
        if (!result.loaded()) {
            result.cases.clear();
        }
        return result;
    }
    case_set result;
    std::optional<std::string> text;
    {
        error_list errors(result.errors);
        text = readCaseFile(path, errors);
    }
    if (!text) {
        return result;
    }
    return parseCaseFile(*text, path);
}

}  // namespace check
