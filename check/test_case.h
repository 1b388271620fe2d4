#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine.h"

namespace check {

// How the names of a pair's two files end, in a folder of cases.
inline constexpr std::string_view kInboxSuffix = ".inbox.txt";
inline constexpr std::string_view kOutboxSuffix = ".outbox.txt";

// Whether a grading platform shows a case to the learner; unset leaves it to the platform.
enum class case_visibility { unset, visible, hidden };

// Values of a case, as a view into the list that holds them.
struct value_list : std::span<const std::int32_t> {
    using std::span<const std::int32_t>::span;
    friend bool operator==(value_list a, const std::vector<std::int32_t>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(value_list a, value_list b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
};

// One inbox and what a right program does with it, as read from the case_list that holds
// it: its texts and values stay valid while the list lives unchanged.
struct test_case {
    std::string_view name;
    value_list inbox;
    value_list outbox;
    halt expectedHalt = halt::programDone;
    // Nothing: the command's --max-steps.
    std::optional<std::uint64_t> maxSteps;
    // Points on a grading platform when the case passes.
    double weight = 1.0;
    case_visibility visibility = case_visibility::unset;
    // The case file and the line the case is on; a folder's pair has line 0 and the folder.
    std::string_view file;
    std::size_t line = 0;

    // Where it was written, for messages: "sum.cases:3" or a folder's NAME.inbox.txt.
    std::string origin() const;
};

// A case as it is read, before it goes into a list.
struct case_fields {
    std::string name;
    std::vector<std::int32_t> inbox;
    std::vector<std::int32_t> outbox;
    halt expectedHalt = halt::programDone;
    std::optional<std::uint64_t> maxSteps;
    double weight = 1.0;
    case_visibility visibility = case_visibility::unset;
    std::size_t line = 0;
};

// The cases of one case file or folder: every name in one text, every value in one array
// and a small record a case, so that 10^5 cases cost little more than their file.
class case_list {
  public:
    // file: the case file, or the folder of pairs (then the cases' lines are 0).
    explicit case_list(std::string file = {});

    std::size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    test_case operator[](std::size_t index) const;
    test_case front() const { return (*this)[0]; }

    class iterator {
      public:
        using value_type = test_case;
        using reference = test_case;
        // it->name: the case, held while the expression lasts.
        struct arrow {
            test_case c;
            const test_case* operator->() const { return &c; }
        };
        using pointer = arrow;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::input_iterator_tag;
        iterator() = default;
        iterator(const case_list* list, std::size_t at) : m_list(list), m_at(at) {}
        test_case operator*() const { return (*m_list)[m_at]; }
        arrow operator->() const { return {**this}; }
        iterator& operator++() {
            ++m_at;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++m_at;
            return before;
        }
        bool operator==(const iterator& other) const { return m_at == other.m_at; }

      private:
        const case_list* m_list = nullptr;
        std::size_t m_at = 0;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, size()}; }

    void add(const case_fields& c);
    // A reader that stores values as it reads them appends the case's inbox, then its
    // outbox, to pendingValues(), then calls add with the fields (their values unused) and
    // the inbox's size, or dropPending to forget them.
    std::vector<std::int32_t>& pendingValues() { return m_values; }
    void add(const case_fields& c, std::size_t inboxSize);
    void dropPending();
    void reserve(std::size_t cases, std::size_t values);
    void clear();

  private:
    struct settings {
        std::optional<std::uint64_t> maxSteps;
        double weight = 1.0;
    };
    struct record {
        std::uint32_t valuesAt;
        std::uint32_t inboxSize;
        std::uint32_t outboxSize;
        std::uint32_t nameAt;
        std::uint32_t nameSize;
        std::uint32_t settingsAt;
        std::uint32_t line;
        std::uint8_t expectedHalt;
        std::uint8_t visibility;
    };

    std::string m_file;
    std::vector<record> m_records;
    std::vector<std::int32_t> m_values;
    std::string m_names;
    // Most cases set neither: they share the first.
    std::vector<settings> m_settings;
    std::size_t m_kept = 0;
};

// The words that name a halt in a case file and in the reports.
const char* haltWord(halt kind);
std::optional<halt> haltFromWord(std::string_view word);
// The words a case file accepts after "!", for messages: "done, invalid, ...".
std::string haltWordList();

// The words "hidden" and "visible" of a case line, and as Gradescope spells them.
const char* visibilityWord(case_visibility visibility);
std::optional<case_visibility> visibilityFromWord(std::string_view word);

}  // namespace check
