// The C entry points of the WebAssembly module. The JavaScript side puts the files into
// the module's file system and collects standard output and standard error byte by byte;
// each entry point then runs a program's own code on them, with the options the native
// program would read from its command line, so that the module prints and writes exactly
// what the native program does.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "brimlow_run.h"
#include "case_loading.h"
#include "case_runs.h"
#include "case_text.h"
#include "check_messages.h"
#include "diagnostics.h"
#include "driver.h"
#include "machine.h"
#include "program_check.h"
#include "reports.h"
#include "session_texts.h"
#include "unexpected_failure.h"

#include <nlohmann/json.hpp>

namespace {

constexpr int kReportWritten = 0;
constexpr int kNoReport = 2;

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

// brimlow-run closes standard output at its end, as a process may; the next call needs
// it again, under its own number (the lowest free one).
void reopenStandardStreams() {
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        ::open("/dev/stdout", O_WRONLY);
    }
    std::clearerr(stdout);
    std::clearerr(stderr);
}

// One diagnostic as the JavaScript side reads it: the numbers on a line, then the two
// texts, each as many bytes as the line says (they may hold any byte).
std::string diagnosticRecord(const quorrel::diagnostic& found) {
    std::string record = std::to_string(found.line) + ' ' + std::to_string(found.column) + ' ' +
                         std::to_string(found.width) + ' ' +
                         (found.level == quorrel::severity::error ? "error" : "warning") + ' ' +
                         std::to_string(found.text.size()) + ' ' +
                         std::to_string(found.hint.size()) + '\n';
    return record + found.text + found.hint;
}

void writeFile(const char* path, const std::string& text) {
    std::FILE* file = std::fopen(path, "wb");
    const bool written = file != nullptr &&
                         std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                         std::fflush(file) == 0;
    if ((file != nullptr && std::fclose(file) != 0) || !written) {
        throw std::runtime_error(std::string("cannot write ") + path);
    }
}

// brimlow-check's JSON report of the programs on the cases at casesPath, on standard
// output, then after(cases, results); when the cases cannot be had, their errors on
// standard error as the checker prints them, and no report.
int checkCases(
    const std::string& cases, const std::vector<std::string>& programs, double maxSteps,
    const std::function<void(check::case_set&, std::vector<check::program_result>&)>& after) {
    namespace messages = check::messages;
    return cli::guardedMain(messages::kProgram, "starting", kNoReport, [&] {
        check::case_set loaded = cli::whileDoing("reading the cases in " + cases,
                                                 [&] { return check::loadCases(cases); });
        if (!loaded.loaded()) {
            // As brimlow-check prints them: each up to a NUL byte.
            for (const std::string& error : loaded.errors) {
                std::fprintf(stderr, "%s\n", error.c_str());
            }
            return kNoReport;
        }
        auto results = cli::whileDoing("checking the programs", [&] {
            const std::uint64_t limit =
                maxSteps >= 1 ? static_cast<std::uint64_t>(maxSteps) : machine::kDefaultMaxSteps;
            return check::checkPrograms(programs, loaded.cases, limit, 1);
        });
        writeAll(STDOUT_FILENO, check::jsonReport(cases, results, loaded.cases));
        after(loaded, results);
        return kReportWritten;
    });
}

}  // namespace

extern "C" {

// Quorrel on baseName, as "Quorrel -- baseName" runs.
int brimlow_quorrel(const char* baseName) {
    const int status = run_quorrel([&](quorrel_options& options) {
        options.names = {baseName};
        return std::nullopt;
    });
    reopenStandardStreams();
    return status;
}

// brimlow-run on the machine file and the inbox file (null for none); maxSteps below 1
// stands for the default.
int brimlow_run(const char* machinePath, const char* inboxPath, double maxSteps, bool trace) {
    const int status = brimlowRun([&](run_options& options) {
        options.machineFile = machinePath;
        if (inboxPath != nullptr) {
            options.inboxFile = inboxPath;
        }
        if (maxSteps >= 1) {
            options.maxSteps = static_cast<std::uint64_t>(maxSteps);
        }
        options.trace = trace;
        return std::nullopt;
    });
    reopenStandardStreams();
    return status;
}

// Quorrel's --diagnostics of the source at path, named sourceName: the lines on standard
// output, the records on standard error.
int brimlow_diagnostics(const char* path, const char* sourceName) {
    return cli::guardedMain("Quorrel", "starting", 1, [&] {
        std::FILE* source = std::fopen(path, "r");
        if (source == nullptr) {
            return 1;
        }
        quorrel::diagnose(source, [&](const quorrel::diagnostic& found) {
            // Up to a NUL byte, as Quorrel's fputs prints it.
            writeAll(STDOUT_FILENO, quorrel::format_diagnostic(found, sourceName, false).c_str());
            writeAll(STDERR_FILENO, diagnosticRecord(found));
        });
        std::fclose(source);
        return 0;
    });
}

// brimlow-check's JSON report of the programs on the cases at casesPath, on standard
// output; when the cases cannot be had, their errors on standard error as the checker
// prints them, and no report. maxSteps below 1 stands for the default.
int brimlow_check(const char* casesPath, int programCount, char** programPaths, double maxSteps) {
    return checkCases(casesPath,
                      std::vector<std::string>(programPaths, programPaths + programCount), maxSteps,
                      [](check::case_set&, std::vector<check::program_result>&) {});
}

// brimlow_check of one program, and at textsPath what the window's Tests results say of
// that run: the summary, or why the program could not be run, and for each of the first
// `shown` cases its verdict and why it failed.
int brimlow_check_shown(const char* casesPath, const char* programPath, double maxSteps, int shown,
                        const char* textsPath) {
    return checkCases(
        casesPath, {programPath}, maxSteps,
        [&](check::case_set& loaded, std::vector<check::program_result>& results) {
            case_run run;
            run.location = casesPath;
            run.cases = std::move(loaded.cases);
            run.result = std::move(results.front());
            run.ran = run.result.loaded;
            nlohmann::json cases = nlohmann::json::array();
            const std::size_t count =
                std::min(run.cases.size(), static_cast<std::size_t>(std::max(shown, 0)));
            for (std::size_t i = 0; i < count; ++i) {
                // A program that could not be run fails every case for that reason, as the
                // report says.
                const bool passed = run.ran && run.result.cases[i].passed;
                cases.push_back(
                    {{"verdict", passed ? check::messages::kPass : check::messages::kFail},
                     {"why", passed    ? std::string()
                             : run.ran ? check::whyText(run.result.cases[i])
                                       : run.result.error}});
            }
            const nlohmann::json texts = {
                {"summary", run.ran ? casesSummary(run) : programProblem(run.result)},
                {"expected", session_texts::kExpectedColumn},
                {"actual", session_texts::kActualColumn},
                {"cases", std::move(cases)}};
            writeFile(textsPath,
                      texts.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        });
}

// What the window's Tests menu says while no program is loaded.
const char* brimlow_tests_texts() {
    static const std::string texts =
        nlohmann::json{{"noMachineFile", session_texts::kNoMachineFile}}.dump();
    return texts.c_str();
}

}  // extern "C"
