/*
 * Keeps many cases in a few shared arrays and builds a test_case from them on request. A record
 * holds 32-bit offsets and sizes into the names and values, plus an index into the settings, whose
 * entry 0 is the default that ordinary cases share. Values enter at the end of the array as
 * pending and belong to a case only once add has recorded them. Two small tables translate halts
 * and visibilities to words and back.
 */
#include "test_case.h"

#include <array>
#include <filesystem>
#include <limits>
#include <new>
#include <utility>

namespace check {

namespace {

// The halts a program can end with; a case file names them after "!".
constexpr std::array<std::pair<halt, const char*>, 5> kHaltWords{{
    {halt::programDone, "done"},
    {halt::invalidInstruction, "invalid"},
    {halt::calculatorOverflow, "overflow"},
    {halt::inboxEmpty, "inbox-empty"},
    {halt::instructionLimit, "limit"},
}};

// Unset has no entry, so visibilityWord gives an empty text for it and no word reads back as it.
constexpr std::array<std::pair<case_visibility, const char*>, 2> kVisibilityWords{{
    {case_visibility::visible, "visible"},
    {case_visibility::hidden, "hidden"},
}};

constexpr std::size_t kMostHeld = std::numeric_limits<std::uint32_t>::max();

// Narrows a count to the 32 bits a record stores, throwing instead of cutting it off.
std::uint32_t held(std::size_t count) {
    // Past this the memory would have run out long before; say so the same way.
    if (count > kMostHeld) {
        throw std::bad_alloc();
    }
    return static_cast<std::uint32_t>(count);
}

}  // namespace

std::string test_case::origin() const {
    if (line == 0) {
        return (std::filesystem::path(file) / name).string() + std::string(kInboxSuffix);
    }
    return std::string(file) + ":" + std::to_string(line);
}

case_list::case_list(std::string file) : m_file(std::move(file)), m_settings(1) {}

// The index is not checked. The views point into this list's own storage, which a later add may
// move.
test_case case_list::operator[](std::size_t index) const {
    const record& r = m_records[index];
    const settings& set = m_settings[r.settingsAt];
    test_case c;
    c.name = std::string_view(m_names).substr(r.nameAt, r.nameSize);
    c.inbox = value_list(m_values.data() + r.valuesAt, r.inboxSize);
    c.outbox = value_list(m_values.data() + r.valuesAt + r.inboxSize, r.outboxSize);
    c.expectedHalt = static_cast<halt>(r.expectedHalt);
    c.maxSteps = set.maxSteps;
    c.weight = set.weight;
    c.visibility = static_cast<case_visibility>(r.visibility);
    c.file = m_file;
    c.line = r.line;
    return c;
}

void case_list::add(const case_fields& c) {
    m_values.insert(m_values.end(), c.inbox.begin(), c.inbox.end());
    m_values.insert(m_values.end(), c.outbox.begin(), c.outbox.end());
    add(c, c.inbox.size());
}

// Takes everything after m_kept as this case's values. With m_kept 10, 15 values stored and
// inboxSize 3, the inbox is values 10 to 12 and the outbox 13 and 14. inboxSize must not exceed
// the pending count, or the outbox size would wrap.
void case_list::add(const case_fields& c, std::size_t inboxSize) {
    record r{};
    r.valuesAt = held(m_kept);
    r.inboxSize = held(inboxSize);
    r.outboxSize = held(m_values.size() - m_kept - inboxSize);
    // Called for its check alone: the end of the values must fit in 32 bits too, not just the
    // start and the sizes.
    held(m_values.size());
    r.nameAt = held(m_names.size());
    r.nameSize = held(c.name.size());
    held(m_names.size() + c.name.size());
    r.settingsAt = 0;
    // Only a case that departs from the defaults gets a settings entry of its own.
    if (c.maxSteps || c.weight != 1.0) {
        r.settingsAt = held(m_settings.size());
        m_settings.push_back({c.maxSteps, c.weight});
    }
    r.line = held(c.line);
    r.expectedHalt = static_cast<std::uint8_t>(c.expectedHalt);
    r.visibility = static_cast<std::uint8_t>(c.visibility);
    m_names.append(c.name);
    m_records.push_back(r);
    // Moves last, so if anything above throws, the values still count as pending and dropPending
    // can remove them.
    m_kept = m_values.size();
}

void case_list::dropPending() {
    m_values.resize(m_kept);
}

void case_list::reserve(std::size_t cases, std::size_t values) {
    m_records.reserve(cases);
    m_values.reserve(values);
}

void case_list::clear() {
    m_records = {};
    m_values = {};
    m_names = {};
    // Entry 0 must survive, as later records refer to it.
    m_settings.resize(1);
    m_kept = 0;
}

const char* haltWord(halt kind) {
    for (const auto& [known, word] : kHaltWords) {
        if (known == kind) {
            return word;
        }
    }
    // No instruction ran: the machine file stored no mailbox.
    return "not-ready";
}

// Accepts only the words in the table; "not-ready", which haltWord may give, is not among them.
std::optional<halt> haltFromWord(std::string_view word) {
    for (const auto& [kind, known] : kHaltWords) {
        if (word == known) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string haltWordList() {
    std::string list;
    for (const auto& [kind, word] : kHaltWords) {
        list += list.empty() ? "" : ", ";
        list += word;
    }
    return list;
}

const char* visibilityWord(case_visibility visibility) {
    for (const auto& [known, word] : kVisibilityWords) {
        if (known == visibility) {
            return word;
        }
    }
    return "";
}

std::optional<case_visibility> visibilityFromWord(std::string_view word) {
    for (const auto& [visibility, known] : kVisibilityWords) {
        if (word == known) {
            return visibility;
        }
    }
    return std::nullopt;
}

}  // namespace check
