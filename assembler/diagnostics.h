#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembly.h"
#include "messages.h"

// A second look at a source, for the person who wrote it: each message of the error file
// explained at its line and column with a hint where one helps; what the stages after a
// failing one would report, as warnings; and warnings for programs that assemble but are
// probably wrong. Its errors are the stages' own messages: it runs the stages on the
// calling thread's tables, writing no file, and listens to them.
namespace quorrel {

enum class severity { error, warning };

struct diagnostic {
    severity level = severity::error;
    // The stage that reports it: for an error the stage that failed, for a warning one that
    // runs only once the stage that failed passes; nothing for a warning of the diagnostics'
    // own.
    std::optional<stage> found_by;
    // The kind of the messages it explains; nothing for a warning of the diagnostics' own.
    std::optional<message_kind> explains;
    long line = 1;    // counting every line of the file, from 1
    long column = 1;  // in bytes, from 1
    long width = 1;   // the bytes the caret marks, at least 1
    std::string text;
    std::string hint;   // empty when none helps
    std::string shown;  // the source line, cut off after max_shown_length bytes
};

// Reads the source to its end and hands over every diagnostic: the reader's as their
// lines are read, then those of the later stages and the warnings, by line and column.
void diagnose(std::FILE* source, const std::function<void(const diagnostic&)>& report);

// The diagnostics of a source held in memory.
std::vector<diagnostic> diagnose_text(std::string_view source);

// "prog.asm:3:9: error: TEXT", then the source line, a caret under the word and the hint,
// each line ending in a line feed; with colour, in the terminal colours compilers use.
std::string format_diagnostic(const diagnostic& found, std::string_view file_name, bool colour);

class analysis;

// Gives each message of one run of the stages its detail, the diagnostics that explain it
// formatted without colour: watch the run with it (watch_stages), then finish.
class message_explainer final : public message_listener {
  public:
    // source_name: how the details name the source.
    explicit message_explainer(std::string source_name);
    ~message_explainer();
    message_explainer(const message_explainer&) = delete;
    message_explainer& operator=(const message_explainer&) = delete;

    bool wants_lines() const override { return true; }
    void line_read(const source_line& line, line_use use) override;
    void reported(const message& found) override;

    // Once the run is over, with the tables as it left them: the messages in order, each
    // with its detail.
    std::vector<message> finish(std::optional<stage> failed);

  private:
    std::string m_source_name;
    std::vector<message> m_messages;
    std::vector<std::string> m_details;  // one for each message
    std::unique_ptr<analysis> m_analysis;
};

}  // namespace quorrel
