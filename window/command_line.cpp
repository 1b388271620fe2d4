/*
 * Parses the command line, with one definition of the options serving two passes.
 * answerWithoutDisplay drops Qt's own options and parses the rest only for its status, throwing
 * the values away. parseCommandLine fills the caller's info. Both return a status when the parse
 * ends in one, and nothing when the program may go on.
 */
#include "command_line.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "options.h"

namespace {

constexpr int kUsageError = 2;

// The one definition of the options, for both passes.
class brimlow_command_line {
  public:
    // The parser keeps a reference to m_file and fills it during the parse, so file() has a
    // meaning only afterwards.
    explicit brimlow_command_line(command_line_info& info)
        : m_app("Simulates the decimal mailbox machine.", "Brimlow") {
        cli::addVersion(m_app);
        cli::addMaxSteps(m_app, info.maxSteps);
        m_app.add_option("FILE", m_file, "A machine file to open at start-up");
    }

    CLI::App& app() { return m_app; }
    std::optional<QString> file() const {
        // Counting tells an absent argument from an empty one.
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

std::vector<const char*> withoutQtOptions(int argc, const char* const* argv) {
    // What Qt 6 takes, with the window system's own (xcb): more than one platform takes,
    // so that a wrong command line found without them is wrong whatever Qt takes.
    static constexpr std::string_view kWithValue[] = {
        "platform",
        "platformpluginpath",
        "platformtheme",
        "plugin",
        "qwindowgeometry",
        "geometry",
        "qwindowicon",
        "icon",
        "qwindowtitle",
        "title",
        "session",
        "style",
        "stylesheet",
        "display",
        "name",
        "visual",
        "qmljsdebugger",
    };
    static constexpr std::string_view kFlags[] = {
        "reverse", "testability", "widgetcount", "nograb", "dograb", "qdebug", "qdevel",
    };
    static constexpr std::string_view kJoined[] = {"style=", "stylesheet=", "qmljsdebugger="};
    const auto among = [](std::string_view name, const auto& names) {
        return std::find(std::begin(names), std::end(names), name) != std::end(names);
    };
    std::vector<const char*> left;
    for (int i = 0; i < argc; ++i) {
        std::string_view argument = argv[i];
        // The program's name, plain arguments and a lone "-" are kept.
        if (i == 0 || argument.size() < 2 || argument[0] != '-') {
            left.push_back(argv[i]);
            continue;
        }
        // Qt takes one dash or two: "--style=fusion" becomes "style=fusion", matches a joined
        // start and is dropped.
        argument.remove_prefix(argument[1] == '-' ? 2 : 1);
        const bool joined =
            std::any_of(std::begin(kJoined), std::end(kJoined),
                        [&](std::string_view start) { return argument.starts_with(start); });
        if (among(argument, kWithValue)) {
            // Skips the value as well, so "-platform offscreen a.txt" leaves only "a.txt". With no
            // value following, the loop simply ends.
            ++i;
        } else if (!joined && !among(argument, kFlags)) {
            // An option that is not Qt's stays, for the parser to accept or refuse.
            left.push_back(argv[i]);
        }
    }
    return left;
}

std::optional<int> answerWithoutDisplay(int argc, const char* const* argv) {
    // The pointers are those of argv, not copies of its strings.
    const std::vector<const char*> left = withoutQtOptions(argc, argv);
    // Afresh: the help shows the defaults.
    command_line_info ignored;
    return parseCommandLine(static_cast<int>(left.size()), left.data(), ignored);
}

std::optional<int> parseCommandLine(int argc, const char* const* argv, command_line_info& info) {
    brimlow_command_line line(info);
    // On this return fileName is left as the caller had it.
    if (const auto status = cli::parse(line.app(), argc, argv, kUsageError)) {
        return status;
    }
    info.fileName = line.file();
    return std::nullopt;
}
