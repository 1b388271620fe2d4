// Any argument vector for Brimlow's command line, through both of its passes. The first
// pass (before Qt starts) answers as the full pass does after a Qt that took all of its
// options, and goes on whenever that one does; the full pass ends with the help or the
// version on standard output, a usage error on standard error, or a file and a limit of
// at least 1 and no output.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "command_line.h"
#include "command_line_words.h"
#include "fuzz_outcome.h"
#include "options.h"

namespace {

using parse_result = caught_parse<command_line_info>;

parse_result fullPass(const std::vector<const char*>& argv) {
    return caughtParse<command_line_info>([&](command_line_info& info) {
        return parseCommandLine(static_cast<int>(argv.size()), argv.data(), info);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> words = commandLineWords("Brimlow", data, size);
    const std::vector<const char*> argv = argvOf(words);
    const int argc = static_cast<int>(words.size());
    const parse_result early = caughtParse<command_line_info>(
        [&](command_line_info&) { return answerWithoutDisplay(argc, argv.data()); });
    const parse_result full = fullPass(withoutQtOptions(argc, argv.data()));
    check(full.status == early.status && full.out == early.out && full.err == early.err);
    if (!early.status && fullPass(std::vector<const char*>(argv.begin(), argv.end() - 1)).status) {
        // Options that only Qt knows, and so left for Qt to take first.
        noteOutcome("left-to-qt");
    }
    if (!full.status) {
        check(full.out.empty() && full.err.empty());
        check(full.answer.maxSteps >= 1);
        noteOutcome("parsed");
        if (full.answer.fileName) {
            noteOutcome("parsed-with-file");
        }
        if (full.answer.maxSteps != machine::kDefaultMaxSteps) {
            noteOutcome("parsed-with-max-steps");
        }
    } else if (*full.status == 0) {
        check(full.err.empty() && !full.out.empty());
        const bool version = full.out == "Brimlow " + cli::version() + "\n";
        noteOutcome(version ? "version" : "help");
    } else {
        check(*full.status == 2 && full.out.empty());
        check(full.err.starts_with("Brimlow: "));
        noteOutcome("usage-error");
    }
    return 0;
}
