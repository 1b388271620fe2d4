// Any argument vector for brimlow-run: the parse ends in exactly one of four ways, each
// with its own output and nothing else. The help or the version alone on standard
// output; a usage error as "brimlow-run: PROBLEM", then the help, on standard error; or
// options to run with: a machine file, a limit of at least 1, and no output at all.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "command_line_words.h"
#include "fuzz_outcome.h"
#include "options.h"
#include "run_options.h"

namespace {

using parse_result = caught_parse<run_options>;

parse_result parseWords(const std::vector<std::string>& words) {
    const std::vector<const char*> argv = argvOf(words);
    return caughtParse<run_options>([&](run_options& options) {
        return parseRunOptions(static_cast<int>(words.size()), argv.data(), options);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string help = parseWords({kRunnerName, "--help"}).out;
    const std::vector<std::string> words = commandLineWords(kRunnerName, data, size);
    const parse_result parsed = parseWords(words);
    if (!parsed.status) {
        check(parsed.out.empty() && parsed.err.empty());
        check(parsed.answer.maxSteps >= 1);
        bool named = false;
        for (std::size_t i = 1; i < words.size(); ++i) {
            named = named || words[i] == parsed.answer.machineFile;
        }
        check(named);
        noteOutcome("parsed");
        if (parsed.answer.inboxFile) {
            noteOutcome("parsed-with-inbox");
        }
        if (parsed.answer.maxSteps != machine::kDefaultMaxSteps) {
            noteOutcome("parsed-with-max-steps");
        }
    } else if (*parsed.status == run_status::kDone) {
        check(parsed.err.empty());
        const bool version = parsed.out == std::string(kRunnerName) + " " + cli::version() + "\n";
        check(version || parsed.out == help);
        noteOutcome(version ? "version" : "help");
    } else {
        check(*parsed.status == run_status::kUsageOrInput);
        check(parsed.out.empty());
        check(parsed.err.starts_with(std::string(kRunnerName) + ": "));
        check(parsed.err.ends_with("\n" + help));
        noteOutcome("usage-error");
    }
    return 0;
}
