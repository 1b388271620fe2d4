// Keeps the documents in docs/ and the case files in examples/ true to the programs.
//
// Fenced blocks of docs/tutorial.md and docs/language.md are read by their info string,
// "LANGUAGE WORD [MORE...]":
//   - WORD with a "/" names a file of the repository (```asm examples/sum.asm): the block
//     holds that file byte for byte, every line with its line end. In the tutorial every
//     asm block names its sample in examples/.
//   - Otherwise WORD is a kind:
//       example          a source, written as example.asm
//       machine-example  a machine file written by hand, written as example.zem
//       inbox            an inbox file, written as inbox.txt
//       run              a transcript: a first line "$ Quorrel ARGS" or "$ brimlow-run ARGS",
//                        then what the program wrote on standard output, then on standard
//                        error, then a last line "exit status N"
//       error-file [F]   all of file F (default example.err)
//       machine-file [F] the first lines of F (default example.zem)
//       listing [F]      the first lines of F (default example.dbg)
//     In docs/language.md every asm block is an example.
//   - Blocks without a WORD are prose and not checked.
// The tutorial is one session in a folder that starts with a copy of examples/. In the
// reference every example or machine-example starts a session of its own in an empty folder,
// running to the next one. Programs run inside the session's folder, in block order. An
// example is assembled with "Quorrel example" before the first block that needs its output,
// unless a run block assembled it already; an example without an error-file block must
// leave example.err empty.
//
// examples/NAME.cases: every sample NAME.asm has one, read as brimlow-check reads it; the
// sample, run by brimlow-run on each case's inbox, must print exactly its outbox values, and
// end with "Program Done" where the case expects that.
//
// docs/exercises.md: every exercise is a heading "## N. TITLE" whose section links its case
// file, (../examples/exercises/NAME.cases); its solution is examples/exercises/solutions/
// NAME.asm. Every case file there belongs to an exercise, every case that an exercise quotes
// (`NAME: INBOX -> OUTBOX`) is one of its file's, and brimlow-check passes every solution and
// fails a program that only stops.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "case_loading.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::scratch_dir;
using test_support::writeFile;

const fs::path kSourceDir = BRIMLOW_SOURCE_DIR;
const fs::path kExamplesDir = kSourceDir / "examples";
const fs::path kExercisesDir = kExamplesDir / "exercises";

std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

struct block {
    int line = 0;                   // of the opening fence, from 1
    std::vector<std::string> info;  // the info string's words
    std::string text;               // every line with its line end

    std::string language() const { return info.empty() ? "" : info[0]; }
    std::string word() const { return info.size() < 2 ? "" : info[1]; }
    std::string argument(const std::string& fallback) const {
        return info.size() < 3 ? fallback : info[2];
    }
    std::string where(const fs::path& document) const {
        return document.filename().string() + ":" + std::to_string(line);
    }
};

std::vector<block> fencedBlocks(const std::string& markdown) {
    std::vector<block> blocks;
    std::istringstream in(markdown);
    std::optional<block> open;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.starts_with("```")) {
            if (open) {
                blocks.push_back(*open);
                open.reset();
            } else {
                open = block{number, wordsOf(line.substr(3)), ""};
            }
        } else if (open) {
            open->text += line + "\n";
        }
    }
    return blocks;
}

bool isSessionStart(const block& b) {
    return b.word() == "example" || b.word() == "machine-example";
}

struct session {
    std::string name;
    fs::path document;
    std::vector<block> blocks;
    bool startsWithExamples = false;
};

std::vector<session> sessionsOf(const fs::path& document, bool oneSession) {
    std::vector<session> sessions;
    std::error_code error;
    if (!fs::exists(document, error)) {
        return sessions;
    }
    for (const block& b : fencedBlocks(readFile(document))) {
        if (sessions.empty() || (!oneSession && isSessionStart(b))) {
            session& s = sessions.emplace_back();
            s.name = document.stem().string();
            if (!oneSession) {
                s.name += "_line_" + std::to_string(b.line);
            }
            s.document = document;
            s.startsWithExamples = oneSession;
        }
        sessions.back().blocks.push_back(b);
    }
    return sessions;
}

std::string shellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

struct outcome {
    std::string out;
    std::string err;
    int status = -1;
};

// Runs a program inside a folder, with nothing on standard input.
outcome runIn(const fs::path& dir, const std::string& program,
              const std::vector<std::string>& arguments) {
    std::string command = "cd " + shellQuoted(dir.string()) + " && " + shellQuoted(program);
    for (const std::string& argument : arguments) {
        command += " " + shellQuoted(argument);
    }
    const fs::path out = dir / ".stdout";
    const fs::path err = dir / ".stderr";
    command += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    outcome result;
    result.out = readFile(out);
    result.err = readFile(err);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    fs::remove(out);
    fs::remove(err);
    return result;
}

std::string programPath(const std::string& name) {
    if (name == "Quorrel") {
        return QUORREL;
    }
    if (name == "brimlow-run") {
        return BRIMLOW_RUN;
    }
    return "";
}

std::string readIfThere(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error) ? readFile(path)
                                   : std::string("(no file " + path.filename().string() + ")");
}

class session_runner {
  public:
    explicit session_runner(const session& s) : m_session(s) {
        if (s.startsWithExamples) {
            for (const fs::directory_entry& entry : fs::directory_iterator(kExamplesDir)) {
                if (entry.is_regular_file()) {
                    fs::copy_file(entry.path(), m_dir.path() / entry.path().filename());
                }
            }
        }
    }

    void run() {
        for (const block& b : m_session.blocks) {
            SCOPED_TRACE(b.where(m_session.document));
            check(b);
        }
        if (m_hasSource && !m_assembled) {
            assemble();
        }
        if (m_hasSource && !m_errorFileShown) {
            EXPECT_EQ(readIfThere(m_dir / "example.err"), "")
                << "an example without an error-file block must assemble cleanly";
        }
    }

  private:
    void check(const block& b) {
        const std::string word = b.word();
        if (word.find('/') != std::string::npos) {
            EXPECT_EQ(b.text, readIfThere(kSourceDir / word)) << "the block differs from " << word;
        } else if (word == "example") {
            m_hasSource = true;
            writeFile(m_dir / "example.asm", b.text);
        } else if (word == "machine-example") {
            writeFile(m_dir / "example.zem", b.text);
        } else if (word == "inbox") {
            writeFile(m_dir / "inbox.txt", b.text);
        } else if (word == "run") {
            checkTranscript(b);
        } else if (word == "error-file" || word == "machine-file" || word == "listing") {
            checkFile(b);
        } else if (!word.empty()) {
            ADD_FAILURE() << "unknown kind of block: " << word;
        }
    }

    void assemble() {
        runIn(m_dir.path(), QUORREL, {"example"});
        m_assembled = true;
    }

    void checkTranscript(const block& b) {
        const std::size_t firstEnd = b.text.find('\n');
        if (firstEnd == std::string::npos) {
            ADD_FAILURE() << "a run block holds at least its command and its exit status";
            return;
        }
        const std::string first = b.text.substr(0, firstEnd);
        std::vector<std::string> command =
            first.starts_with("$ ") ? wordsOf(first.substr(2)) : std::vector<std::string>{};
        const std::string program = command.empty() ? "" : programPath(command.front());
        if (program.empty()) {
            ADD_FAILURE() << "a run block begins with \"$ Quorrel ...\" or \"$ brimlow-run ...\"";
            return;
        }
        if (command.front() == "Quorrel") {
            m_assembled = true;
        } else if (m_hasSource && !m_assembled) {
            assemble();
        }
        command.erase(command.begin());
        const outcome result = runIn(m_dir.path(), program, command);
        EXPECT_EQ(b.text.substr(firstEnd + 1),
                  result.out + result.err + "exit status " + std::to_string(result.status) + "\n");
    }

    void checkFile(const block& b) {
        if (m_hasSource && !m_assembled) {
            assemble();
        }
        const std::string word = b.word();
        if (word == "error-file") {
            m_errorFileShown = true;
            EXPECT_EQ(b.text, readIfThere(m_dir / b.argument("example.err")));
            return;
        }
        const std::string name = b.argument(word == "listing" ? "example.dbg" : "example.zem");
        const std::string file = readIfThere(m_dir / name);
        EXPECT_EQ(b.text, file.substr(0, b.text.size()))
            << "the block is not how " << name << " begins";
    }

    const session& m_session;
    scratch_dir m_dir;
    bool m_hasSource = false;
    bool m_assembled = false;
    bool m_errorFileShown = false;
};

// Test names come from the session's name; gtest would otherwise print the bytes.
void PrintTo(const session& s, std::ostream* out) {
    *out << s.name;
}

class Document : public testing::TestWithParam<session> {};

TEST_P(Document, BlocksMatchThePrograms) {
    session_runner(GetParam()).run();
}

std::vector<session> allSessions() {
    std::vector<session> sessions = sessionsOf(kSourceDir / "docs" / "tutorial.md", true);
    for (session& s : sessionsOf(kSourceDir / "docs" / "language.md", false)) {
        sessions.push_back(std::move(s));
    }
    return sessions;
}

INSTANTIATE_TEST_SUITE_P(Docs, Document, testing::ValuesIn(allSessions()),
                         [](const testing::TestParamInfo<session>& info) {
                             return info.param.name;
                         });

// A program shown without its mark would escape every check.
TEST(Documents, EveryProgramShownIsChecked) {
    for (const bool tutorial : {true, false}) {
        const fs::path document = kSourceDir / "docs" / (tutorial ? "tutorial.md" : "language.md");
        ASSERT_TRUE(fs::exists(document)) << document;
        for (const block& b : fencedBlocks(readFile(document))) {
            if (b.language() == "asm") {
                EXPECT_TRUE(tutorial ? b.word().starts_with("examples/") : b.word() == "example")
                    << b.where(document) << ": a program in the tutorial names its sample, "
                    << "one in the reference is an example";
            }
        }
    }
}

// --- case files

std::optional<std::vector<int>> valuesOf(const std::string& text) {
    std::vector<int> values;
    for (const std::string& word : wordsOf(text)) {
        int value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size()) {
            return std::nullopt;
        }
        values.push_back(value);
    }
    return values;
}

std::vector<std::string> sampleNames() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(kExamplesDir)) {
        if (entry.path().extension() == ".asm") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class CaseFile : public testing::TestWithParam<std::string> {};

TEST_P(CaseFile, EveryCaseRunsAsWritten) {
    const std::string name = GetParam();
    const fs::path cases = kExamplesDir / (name + ".cases");
    ASSERT_TRUE(fs::exists(cases)) << "every sample has a case file: " << cases;

    scratch_dir dir;
    fs::copy_file(kExamplesDir / (name + ".asm"), dir / (name + ".asm"));
    const outcome assembled = runIn(dir.path(), QUORREL, {name});
    ASSERT_EQ(assembled.status, 0) << readIfThere(dir / (name + ".err"));

    const check::case_set set = check::loadCases(cases.string());
    ASSERT_TRUE(set.loaded()) << set.errors.front();
    for (const check::test_case& c : set.cases) {
        SCOPED_TRACE(c.origin() + ": " + std::string(c.name));
        std::string inbox;
        for (const int value : c.inbox) {
            inbox += std::to_string(value) + "\n";
        }
        writeFile(dir / "case.txt", inbox);
        const outcome ran = runIn(dir.path(), BRIMLOW_RUN, {name + ".zem", "case.txt"});
        if (c.expectedHalt == halt::programDone) {
            EXPECT_EQ(ran.status, 0) << ran.err;
        }
        const auto printed = valuesOf(ran.out);
        ASSERT_TRUE(printed) << ran.out;
        EXPECT_EQ(std::vector<std::int32_t>(printed->begin(), printed->end()), c.outbox) << ran.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, CaseFile, testing::ValuesIn(sampleNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// --- exercises

struct exercise {
    std::string heading;
    std::vector<std::string> caseFiles;    // the NAME of each linked NAME.cases
    std::vector<std::string> quotedCases;  // inline code that holds "->"
};

bool isExerciseHeading(const std::string& line) {
    std::size_t at = 3;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) != 0) {
        ++at;
    }
    return line.starts_with("## ") && at > 3 && line.compare(at, 2, ". ") == 0;
}

std::vector<exercise> exercisesOf(const std::string& markdown) {
    static const std::string kLink = "(../examples/exercises/";
    static const std::string kCases = ".cases)";
    std::vector<exercise> exercises;
    std::istringstream in(markdown);
    bool inExercise = false;
    bool inFence = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("```")) {
            inFence = !inFence;
            continue;
        }
        if (inFence) {
            continue;
        }
        if (line.starts_with("#")) {
            inExercise = isExerciseHeading(line);
            if (inExercise) {
                exercises.push_back({line, {}, {}});
            }
            continue;
        }
        if (!inExercise) {
            continue;
        }
        for (std::size_t at = line.find(kLink); at != std::string::npos;
             at = line.find(kLink, at + 1)) {
            const std::size_t start = at + kLink.size();
            const std::size_t end = line.find(kCases, start);
            if (end != std::string::npos) {
                exercises.back().caseFiles.push_back(line.substr(start, end - start));
            }
        }
        for (std::size_t open = line.find('`'); open != std::string::npos;) {
            const std::size_t close = line.find('`', open + 1);
            if (close == std::string::npos) {
                break;
            }
            const std::string code = line.substr(open + 1, close - open - 1);
            if (code.find("->") != std::string::npos) {
                exercises.back().quotedCases.push_back(code);
            }
            open = line.find('`', close + 1);
        }
    }
    return exercises;
}

std::vector<std::string> exerciseNames() {
    std::vector<std::string> names;
    std::error_code error;
    if (!fs::is_directory(kExercisesDir, error)) {
        return names;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(kExercisesDir)) {
        if (entry.path().extension() == ".cases") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

fs::path solutionOf(const std::string& name) {
    return kExercisesDir / "solutions" / (name + ".asm");
}

std::vector<exercise> documentedExercises() {
    const fs::path document = kSourceDir / "docs" / "exercises.md";
    return fs::exists(document) ? exercisesOf(readFile(document)) : std::vector<exercise>{};
}

TEST(Exercises, EachHasItsCaseFileAndSolution) {
    const std::vector<exercise> exercises = documentedExercises();
    ASSERT_FALSE(exercises.empty()) << "docs/exercises.md holds no \"## N. TITLE\" exercise";
    std::vector<std::string> linked;
    for (const exercise& e : exercises) {
        SCOPED_TRACE(e.heading);
        ASSERT_EQ(e.caseFiles.size(), 1u) << "an exercise links one case file";
        const std::string& name = e.caseFiles.front();
        EXPECT_TRUE(fs::exists(kExercisesDir / (name + ".cases"))) << name;
        EXPECT_TRUE(fs::exists(solutionOf(name))) << "no solution " << solutionOf(name);
        EXPECT_EQ(std::count(linked.begin(), linked.end(), name), 0) << "linked twice: " << name;
        linked.push_back(name);
    }
    for (const std::string& name : exerciseNames()) {
        EXPECT_EQ(std::count(linked.begin(), linked.end(), name), 1)
            << name << ".cases belongs to no exercise of docs/exercises.md";
    }
}

TEST(Exercises, QuotedCasesAreThoseOfTheCaseFile) {
    for (const exercise& e : documentedExercises()) {
        SCOPED_TRACE(e.heading);
        if (e.caseFiles.size() != 1) {
            continue;  // EachHasItsCaseFileAndSolution says why
        }
        const fs::path file = kExercisesDir / (e.caseFiles.front() + ".cases");
        const check::case_set set = check::loadCases(file.string());
        ASSERT_TRUE(set.loaded()) << set.errors.front();
        for (const std::string& quoted : e.quotedCases) {
            SCOPED_TRACE(quoted);
            const check::case_set shown = check::parseCaseFile(quoted, "exercises.md");
            ASSERT_TRUE(shown.loaded()) << shown.errors.front();
            ASSERT_EQ(shown.cases.size(), 1u);
            const check::test_case& c = shown.cases.front();
            const auto same =
                std::find_if(set.cases.begin(), set.cases.end(),
                             [&](const check::test_case& other) { return other.name == c.name; });
            ASSERT_NE(same, set.cases.end()) << "no case of that name in " << file.filename();
            EXPECT_EQ(same->inbox, c.inbox);
            EXPECT_EQ(same->outbox, c.outbox);
            EXPECT_EQ(same->expectedHalt, c.expectedHalt);
        }
    }
}

class ExerciseCases : public testing::TestWithParam<std::string> {};

// Runs brimlow-check on the exercise's cases in a folder of its own, so that the source
// tree stays as it is.
outcome checkExercise(const std::string& name, const fs::path& program) {
    scratch_dir dir;
    return runIn(dir.path(), BRIMLOW_CHECK,
                 {"--quiet", (kExercisesDir / (name + ".cases")).string(), program.string()});
}

TEST_P(ExerciseCases, PassTheSolution) {
    const outcome checked = checkExercise(GetParam(), solutionOf(GetParam()));
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_EQ(checked.out, "1 passed, 0 failed\n");
}

// Cases that a program doing nothing passes would pass a wrong answer too.
TEST_P(ExerciseCases, FailAProgramThatOnlyStops) {
    scratch_dir dir;
    writeFile(dir / "idle.asm", ".zem\n        STOP\n.END\n");
    const outcome checked = checkExercise(GetParam(), dir / "idle.asm");
    EXPECT_EQ(checked.status, 1) << checked.out << checked.err;
}

INSTANTIATE_TEST_SUITE_P(Exercises, ExerciseCases, testing::ValuesIn(exerciseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
