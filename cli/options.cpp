/*
 * Sets up the shared command-line options and turns the outcome of parsing into an exit status or
 * permission to go on. The option functions must run before parse, which also catches what their
 * callbacks throw.
 */
#include "options.h"

#include <cerrno>
#include <iostream>

#include "version.h"
#include "whole_number.h"

namespace cli {

std::string version() {
    return kBrimlowVersion;
}

void addVersion(CLI::App& app) {
    app.set_version_flag("--version", app.get_name() + " " + version());
}

// The callback keeps a reference to maxSteps, which must therefore outlive the parsing. The help
// text copies the default now, before any argument can change it.
CLI::Option* addMaxSteps(CLI::App& app, std::uint64_t& maxSteps) {
    return app
        .add_option_function<std::string>(
            "--max-steps",
            [&maxSteps](const std::string& text) {
                const auto value = wholeNumberFromOne<std::uint64_t>(text);
                if (!value) {
                    throw CLI::ValidationError("--max-steps",
                                               "needs a whole number of instructions from 1 to "
                                               "18446744073709551615, not \"" +
                                                   text + "\"");
                }
                maxSteps = *value;
            },
            "Stop a Run after N instructions (default " + std::to_string(maxSteps) + ")")
        ->type_name("N");
}

namespace {

// The help or the version is the program's whole output: a failed write is its failure.
int answer(const CLI::App& app, const std::string& text, int outputStatus) {
    // Cleared so that a value found after the write is not left over from an earlier call; EIO
    // stands in when the stream fails without setting one.
    errno = 0;
    std::cout << text;
    // Buffered text could otherwise fail only after the status had been chosen.
    std::cout.flush();
    if (std::cout) {
        return 0;
    }
    reportOutputFailure(app.get_name(), errno != 0 ? errno : EIO);
    return outputStatus;
}

}  // namespace

std::optional<int> parse(CLI::App& app, int argc, const char* const* argv, int usageStatus,
                         int outputStatus) {
    try {
        // CLI11 derives the help and version exceptions from ParseError, so their handlers must
        // come first.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return answer(app, app.help(), outputStatus);
    } catch (const CLI::CallForVersion& version) {
        return answer(app, std::string(version.what()) + '\n', outputStatus);
    } catch (const CLI::ParseError& error) {
        std::cerr << app.get_name() << ": " << error.what() << '\n' << app.help();
        return usageStatus;
    }
    return std::nullopt;
}

}  // namespace cli
