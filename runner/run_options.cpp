/*
 * Parses the runner's arguments with CLI11, which writes straight into the caller's options, so
 * their defaults stand for whatever is not given.
 */
#include "run_options.h"

#include "options.h"
#include "runner_messages.h"

std::optional<int> parseRunOptions(int argc, const char* const* argv, run_options& options) {
    CLI::App app(messages::kRunnerDescription, kRunnerName);
    cli::addVersion(app);
    cli::addMaxSteps(app, options.maxSteps);
    app.add_flag("--trace", options.trace, messages::kRunnerTraceHelp);
    app.add_option("MACHINE_FILE", options.machineFile, messages::kRunnerMachineFileHelp)
        ->required();
    std::string inboxFile;
    const CLI::Option* inbox =
        app.add_option("INBOX_FILE", inboxFile, messages::kRunnerInboxFileHelp);
    app.footer(messages::kRunnerFooter);
    if (const auto status =
            cli::parse(app, argc, argv, run_status::kUsageOrInput, run_status::kCannotWrite)) {
        return status;
    }
    // The count decides, not the text: without the argument inboxFile stays nullopt, which the
    // runner takes as an empty inbox.
    if (inbox->count() > 0) {
        options.inboxFile = inboxFile;
    }
    return std::nullopt;
}
