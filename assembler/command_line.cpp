// Quorrel's command line, read with CLI11 into the options that the driver runs on.
#include "command_line.h"

#include <memory>
#include <string>

#include "messages.h"
#include "options.h"

namespace {

// CLI11 writes a short option's value after a space, "-W error"; the help writes -Werror
// as one word, as it is typed and as the manual page has it.
class quorrel_help : public CLI::Formatter {
  public:
    explicit quorrel_help(const CLI::Option* warning_option) : warning_option(warning_option) {}

    std::string make_option_name(const CLI::Option* option, bool positional) const override {
        return option == warning_option ? "-Werror"
                                        : CLI::Formatter::make_option_name(option, positional);
    }
    std::string make_option_opts(const CLI::Option* option) const override {
        return option == warning_option ? "" : CLI::Formatter::make_option_opts(option);
    }

  private:
    const CLI::Option* warning_option;
};

}  // namespace

std::optional<int> parse_command_line(int argc, const char* const* argv, quorrel_options& options) {
    CLI::App app(
        "Assembles NAME.asm into the machine file NAME.zem, the listing NAME.dbg and the\n"
        "error file NAME.err. Without NAME it asks for the name on the console.",
        "Quorrel");
    cli::addVersion(app);
    // A name that begins with '-' can still be given as ./-name or after "--".
    app.add_option("NAME", options.names,
                   "A source's name without .asm (or with it, when there is no\n"
                   "NAME.asm.asm); may hold a folder. Several are assembled in turn.");
    app.add_flag("--diagnostics", options.diagnostics,
                 "Also show on standard error every problem of every stage as\n"
                 "NAME.asm:LINE:COLUMN: error: TEXT with the line, a caret and a\n"
                 "hint, and warnings for programs that are probably wrong; the\n"
                 "listing gets each line's source line in a last column");
    // Thrown from the option's own callback, the message is not put behind the option's
    // name as a validator's is: "-Wall is unknown", not "-W: -Wall is unknown".
    const CLI::Option* warning_option =
        app.add_option_function<std::string>(
               "-W",
               [&options](const std::string& mode) {
                   if (mode != "error") {
                       throw CLI::ValidationError(quorrel::formatted(
                           quorrel::console_message::unknown_warning_option, {mode}));
                   }
                   options.warnings_fail = true;
               },
               "A warning fails the run too (implies --diagnostics)")
            ->type_name("error");
    app.formatter(std::make_shared<quorrel_help>(warning_option));
    app.footer(
        "Exit status: 0 when every machine file was written, 1 when a stage failed, a\n"
        "file could not be read or written, or -Werror met a warning, 2 for a bad\n"
        "command line.");
    return cli::parse(app, argc, argv, quorrel_status::bad_usage);
}
