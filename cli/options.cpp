#include "options.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "version.h"

namespace cli {

std::string version() {
    return kBrimlowVersion;
}

void addVersion(CLI::App& app) {
    app.set_version_flag("--version", app.get_name() + " " + version());
}

CLI::Option* addMaxSteps(CLI::App& app, std::uint64_t& maxSteps) {
    // Parsed by hand: a stream conversion would take "-1" as 2^64-1 and "1e3" as 1.
    return app
        .add_option_function<std::string>(
            "--max-steps",
            [&maxSteps](const std::string& text) {
                std::uint64_t value = 0;
                const char* end = text.data() + text.size();
                const auto [last, error] = std::from_chars(text.data(), end, value);
                if (text.empty() || error != std::errc() || last != end || value == 0) {
                    throw CLI::ValidationError("--max-steps",
                                               "needs a whole number of instructions from 1 to "
                                               "18446744073709551615, not \"" +
                                                   text + "\"");
                }
                maxSteps = value;
            },
            "Stop a Run after N instructions (default " + std::to_string(maxSteps) + ")")
        ->type_name("N");
}

bool colourWanted(int fd) {
    const char* noColour = std::getenv("NO_COLOR");
    return isatty(fd) == 1 && (noColour == nullptr || *noColour == '\0');
}

void reportOutputFailure(const std::string& name, int error) {
    std::cerr << name << ": cannot write to standard output: " << std::strerror(error) << '\n';
}

namespace {

// The help or the version is the program's whole output: a failed write is its failure.
int answer(const CLI::App& app, const std::string& text, int outputStatus) {
    errno = 0;
    std::cout << text;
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
