#include "command_line.h"

#include <string>

#include <CLI/CLI.hpp>

#include "options.h"

namespace {

constexpr int kUsageError = 2;

// The one definition of the options, for both passes.
class brimlow_command_line {
  public:
    explicit brimlow_command_line(command_line_info& info)
        : m_app("Simulates the decimal mailbox machine.", "Brimlow") {
        cli::addVersion(m_app);
        cli::addMaxSteps(m_app, info.maxSteps);
        m_app.add_option("FILE", m_file, "A machine file to open at start-up");
    }

    CLI::App& app() { return m_app; }
    std::optional<QString> file() const {
        if (m_app.count("FILE") == 0) {
            return std::nullopt;
        }
        return QString::fromLocal8Bit(m_file.c_str());
    }

  private:
    CLI::App m_app;
    std::string m_file;
};

}  // namespace

std::optional<int> answerWithoutDisplay(int argc, const char* const* argv) {
    command_line_info ignored;
    brimlow_command_line lenient(ignored);
    lenient.app().allow_extras();
    try {
        lenient.app().parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::ParseError&) {
        // Whatever stopped the lenient pass stops the full one the same way, since
        // unknown arguments count last.
    }
    // Afresh: the help shows the defaults, not what the lenient pass took in.
    command_line_info fresh;
    return parseCommandLine(argc, argv, fresh);
}

std::optional<int> parseCommandLine(int argc, const char* const* argv, command_line_info& info) {
    brimlow_command_line line(info);
    if (const auto status = cli::parse(line.app(), argc, argv, kUsageError)) {
        return status;
    }
    info.fileName = line.file();
    return std::nullopt;
}
