// brimlow-check: checks programs against test cases, for teachers and for learners.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "case_loading.h"
#include "check_messages.h"
#include "html_report.h"
#include "options.h"
#include "program_check.h"
#include "report_file.h"
#include "reports.h"
#include "table_report.h"
#include "terminal_report.h"
#include "unexpected_failure.h"
#include "whole_number.h"

namespace {

constexpr int kAllPassed = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageCasesOrOutput = 2;

namespace fs = std::filesystem;
namespace messages = check::messages;

// The cores this process may run on (taskset and containers limit them), not all of the
// machine's.
unsigned availableCores() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
        return std::max(1, CPU_COUNT(&cores));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

void complain(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", messages::kProgram, text.c_str());
}

using results_type = std::vector<check::program_result>;
using cases_type = check::case_list;
using report_maker = std::function<void(check::report_sink& out, const std::string& casesPath,
                                        const results_type& results, const cases_type& cases)>;

struct report_request {
    std::string path;
    report_maker make;
};

// A report must not replace what it reports on, nor another report.
bool reportsAreSafe(const std::vector<report_request>& reports, const std::string& casesPath,
                    const std::vector<std::string>& programs) {
    // Absolute first: a relative name whose first part does not exist stays relative.
    const auto normal = [](const std::string& path) -> std::optional<fs::path> {
        std::error_code error;
        fs::path whole = fs::absolute(path, error);
        if (!error) {
            whole = fs::weakly_canonical(whole, error);
        }
        return error ? std::nullopt : std::optional(whole);
    };
    // The same file, or, when other does not exist yet, the same normalised path: two names
    // of one new report are one report. A file that exists is never one that does not, so
    // a pile of programs costs no more than their files' identity.
    const auto same = [&normal](const std::string& report, const std::string& other) {
        std::error_code error;
        if (report == other || fs::equivalent(report, other, error)) {
            return true;
        }
        if (!error || fs::exists(other, error)) {
            return false;
        }
        const auto first = normal(report);
        return first && first == normal(other);
    };
    for (std::size_t i = 0; i < reports.size(); ++i) {
        bool input = same(reports[i].path, casesPath);
        for (const std::string& program : programs) {
            input = input || same(reports[i].path, program);
        }
        if (input) {
            complain(messages::reportIsInput(reports[i].path));
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (same(reports[i].path, reports[j].path)) {
                complain(messages::sameReportTwice(reports[i].path));
                return false;
            }
        }
    }
    return true;
}

// Standard output in one place, so that a failed write is noticed once.
class terminal_output {
  public:
    void write(const std::string& text) {
        if (!text.empty() && m_error == 0 &&
            std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
            m_error = errno != 0 ? errno : EIO;
        }
    }
    // Flushes and closes standard output; 0, or why it failed.
    int finish() {
        if (std::fflush(stdout) != 0 && m_error == 0) {
            m_error = errno != 0 ? errno : EIO;
        }
        if (std::fclose(stdout) != 0 && m_error == 0) {
            m_error = errno != 0 ? errno : EIO;
        }
        return m_error;
    }

  private:
    int m_error = 0;
};

int run(int argc, char** argv) {
    std::uint64_t maxSteps = machine::kDefaultMaxSteps;
    unsigned jobs = availableCores();
    bool quiet = false;
    bool table = false;
    bool similar = false;
    bool hideHidden = false;
    std::string casesPath;
    std::vector<std::string> programs;
    std::string junit, json, gradescope, csv, html;

    CLI::App app(messages::kDescription, messages::kProgram);
    cli::addVersion(app);
    cli::addMaxSteps(app, maxSteps);
    app.add_option_function<std::string>(
           "-j,--jobs",
           [&jobs](const std::string& text) {
               const auto value = cli::wholeNumberFromOne<unsigned>(text);
               if (!value) {
                   throw CLI::ValidationError("-j", messages::kJobsRange);
               }
               jobs = *value;
           },
           messages::kJobsHelp)
        ->type_name("N");
    app.add_flag("-q,--quiet", quiet, messages::kQuietHelp);
    app.add_flag("--table", table, messages::kTableHelp);
    app.add_flag("--similar", similar, messages::kSimilarHelp);
    app.add_flag("--hide-hidden", hideHidden, messages::kHideHiddenHelp);
    app.add_option("--junit", junit, messages::kJunitHelp)->type_name("FILE");
    app.add_option("--json", json, messages::kJsonHelp)->type_name("FILE");
    app.add_option("--gradescope", gradescope, messages::kGradescopeHelp)->type_name("FILE");
    app.add_option("--csv", csv, messages::kCsvHelp)->type_name("FILE");
    app.add_option("--html", html, messages::kHtmlHelp)->type_name("FILE");
    app.add_option("CASES", casesPath, messages::kCasesHelp)->required();
    app.add_option("PROGRAM", programs, messages::kProgramsHelp)->required();
    app.footer(messages::kFooter);
    if (const auto status = cli::parse(app, argc, argv, kUsageCasesOrOutput)) {
        return *status;
    }

    // Filled in once the programs are checked, before any report is written.
    std::vector<check::similar_pair> pairs;
    std::vector<report_request> reports;
    const auto request = [&reports](const std::string& path, report_maker make) {
        if (!path.empty()) {
            reports.push_back({path, make});
        }
    };
    request(junit, [](check::report_sink& out, const std::string&, const results_type& results,
                      const cases_type& cases) { check::junitReport(out, results, cases); });
    request(json, [&](check::report_sink& out, const std::string& casesFile,
                      const results_type& results, const cases_type& cases) {
        check::jsonReport(out, casesFile, results, cases, similar ? &pairs : nullptr);
    });
    request(gradescope,
            [](check::report_sink& out, const std::string&, const results_type& results,
               const cases_type& cases) { check::gradescopeReport(out, results, cases); });
    request(csv, [](check::report_sink& out, const std::string&, const results_type& results,
                    const cases_type& cases) { check::csvReport(out, results, cases); });
    request(html, [&](check::report_sink& out, const std::string& casesFile,
                      const results_type& results, const cases_type& cases) {
        if (!similar) {
            check::htmlReport(out, casesFile, results, cases);
        } else {
            check::htmlReport(out, casesFile, results, cases,
                              {check::similarSection(results, pairs)});
        }
    });
    if (!reportsAreSafe(reports, casesPath, programs)) {
        return kUsageCasesOrOutput;
    }

    const check::case_set cases = cli::whileDoing("reading the cases in " + casesPath,
                                                  [&] { return check::loadCases(casesPath); });
    if (!cases.loaded()) {
        for (const std::string& error : cases.errors) {
            std::fprintf(stderr, "%s\n", error.c_str());
        }
        return kUsageCasesOrOutput;
    }

    // Without a report or the table, a program's outcomes are done with once its lines are
    // printed, so that memory does not grow with the number of programs; the terminal reads
    // nothing of a passed case but that it passed.
    const bool outcomesLater = !reports.empty() || table;
    terminal_output out;
    // The table needs every program's result, so it comes after the last one instead.
    const check::terminal_style style{cli::colourWanted(STDOUT_FILENO), quiet || table, hideHidden};
    const auto results = cli::whileDoing("checking the programs", [&] {
        return check::checkPrograms(
            programs, cases.cases, maxSteps, jobs,
            [&](check::program_result& result) {
                out.write(check::programReport(result, cases.cases, style));
                if (!outcomesLater) {
                    result.dropOutcomes();
                }
                if (!similar) {
                    result.dropMailboxes();
                }
            },
            outcomesLater);
    });
    if (table && !quiet) {
        out.write(check::classTable(results, cases.cases));
    }
    if (similar) {
        std::vector<const mailbox_array*> code;
        for (const check::program_result& result : results) {
            code.push_back(result.loaded ? &result.mailboxes : nullptr);
        }
        pairs = check::similarPairs(code);
        out.write(check::similarReport(results, pairs));
    }
    out.write(check::summaryLine(results));

    int status = kAllPassed;
    for (const check::program_result& result : results) {
        status = result.allPassed() ? status : kSomeFailed;
    }
    for (const report_request& report : reports) {
        if (const auto error = cli::whileDoing("writing " + report.path, [&] {
                return check::writeReportFile(report.path, [&](check::report_sink& out) {
                    report.make(out, casesPath, results, cases.cases);
                });
            })) {
            complain(messages::cannotWrite(report.path, *error));
            status = kUsageCasesOrOutput;
        }
    }
    if (const int error = out.finish(); error != 0) {
        complain(messages::cannotWrite("standard output", std::strerror(error)));
        status = kUsageCasesOrOutput;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    return cli::guardedMain(check::messages::kProgram, "starting", kUsageCasesOrOutput,
                            [&] { return run(argc, argv); });
}
