// The debugging session's files: the document's file commands and what follows a read,
// the source beside the machine file, Reassemble and Reload, and the Tests menu's runs.

#include "debug_session.h"

#include "case_runs.h"
#include "file_loading.h"
#include "messages.h"
#include "session_texts.h"

void debug_session::openFile(file_kind kind) {
    // A file read in the middle of a run would change what the run works on.
    stopRunning();
    const bool machineFile = kind == file_kind::machine;
    if (machineFile) {
        m_document.OnOpenMachineFile();
    } else {
        m_document.OnOpenInboxFile();
    }
    if (m_document.lastOpen() == open_result::loaded) {
        if (machineFile) {
            // An empty file leaves what the last program did in view.
            machineLoaded(absolutePath(m_document.m_machinePath), m_document.m_mailboxes.empty());
        } else {
            m_loaded.inboxRead(absolutePath(m_document.m_inboxPath), m_document.m_inbox.size(),
                               m_document.m_inboxBad);
        }
        showFiles();
    }
    showStates();
}

std::optional<std::string> debug_session::chooseFileToOpen(const std::string& filter,
                                                           const std::string& initialName) {
    m_view.flush();
    std::optional<std::string> chosen;
    if (!m_scriptedAnswers.empty()) {
        chosen = std::move(m_scriptedAnswers.front());
        m_scriptedAnswers.pop_front();
    } else {
        chosen = m_view.chooseFile(filter, initialName, false);
    }
    if (chosen && filter == kMachineFileFilter) {
        m_chosenMachine = *chosen;
    }
    return chosen;
}

void debug_session::machineFileOpened(const std::string& path) {
    m_chosenMachine = absolutePath(path);
    machineLoaded(m_chosenMachine, false);
    showFiles();
    showStates();
}

void debug_session::runTests() {
    m_view.flush();
    if (m_chosenMachine.empty()) {
        m_view.showMessage(session_texts::kNoMachineFile);
        return;
    }
    const std::optional<std::string> chosen =
        m_view.chooseFile(session_texts::kCaseFilter, m_casesPath, true);
    if (!chosen) {
        return;
    }
    m_casesPath = *chosen;
    m_view.showBusy(true);
    const case_run run = runCases(m_chosenMachine, m_casesPath, m_cpu.maxSteps());
    m_view.showBusy(false);
    if (!run.ran) {
        m_view.showMessage(run.problem);
        return;
    }
    if (const std::optional<std::size_t> picked = m_view.showTestResults(run)) {
        loadTestCase(run.cases[*picked]);
    }
}

void debug_session::loadTestCase(const check::test_case& chosen) {
    // As the framework's Open reads a machine file: every line stored makes the form
    // refresh and the machine ready again.
    const loaded_file loaded = loadFile(m_chosenMachine, file_kind::machine);
    if (!loaded.loaded()) {
        m_view.showMessage(failureMessage(loaded.failure));
        return;
    }
    m_document.openLoadedMachineFile(loaded);
    testCaseLoaded(std::string(chosen.name), {chosen.inbox.begin(), chosen.inbox.end()});
}

void debug_session::testCaseLoaded(const std::string& caseName, std::vector<std::int32_t> inbox) {
    m_loaded.caseInboxLoaded(caseName, std::move(inbox));
    reloadCaseInbox();
    showFiles();
    // The machine file was read again: what the last program did is no news.
    m_view.showChanges({});
    m_view.showStatus({});
    showStates();
}

void debug_session::reloadCaseInbox() {
    const std::vector<std::int32_t>& inbox = m_loaded.caseInbox();
    m_document.openInboxValues(inbox);
    m_view.flush();
}

void debug_session::machineLoaded(const std::string& path, bool keepChanges) {
    if (m_loaded.machineRead(path, m_document.m_mailboxes.size())) {
        // Breakpoints belong to a program: they stay while the same file is loaded again,
        // as after every halt, and go with another.
        m_cpu.clearBreakpoints();
    }
    findSource();
    if (!keepChanges) {
        // What the last program did is no news after a new load.
        m_view.showChanges({});
        m_view.showStatus({});
    }
}

void debug_session::findSource() {
    m_sourceFiles = sourceFilesOf(m_loaded.machinePath());
    m_view.clearAssemblyMessages();
    std::optional<source_text> text;
    if (m_sourceFiles.hasSource()) {
        text = m_assembledSource ? std::move(m_assembledSource) : readSource(m_sourceFiles);
    }
    m_assembledSource.reset();
    if (text) {
        showSource(*text, true);
    } else {
        clearShownSource();
    }
    showSourceNotice();
}

void debug_session::showSource(const source_text& source, bool ofTheProgram) {
    m_sourceShown = true;
    source_lines lines(source.text, ofTheProgram ? mailboxLines(source.bytes) : std::vector<int>());
    m_view.showSource({m_sourceFiles.source(), fileNameOf(m_sourceFiles.source()), source.text,
                       lines.mailboxes()});
    setSourceLines(std::move(lines));
}

void debug_session::clearShownSource() {
    m_sourceShown = false;
    m_view.clearSource();
    setSourceLines({});
}

void debug_session::sourceFileChanged() {
    showSourceNotice();
}

void debug_session::showSourceNotice() {
    m_view.showSourceNewer(m_sourceShown && m_sourceFiles.sourceNewer());
}

void debug_session::showFiles() {
    m_view.showFiles(m_loaded.filesLine());
}

void debug_session::reassembleAndReload() {
    stopRunning();
    m_view.flush();
    const source_files files = m_sourceFiles;
    const std::string name = fileNameOf(files.source());
    std::optional<source_text> text = readSource(files);
    const assembly_outcome outcome = reassemble(files);
    if (!outcome.assembled) {
        // Nothing is loaded: the source shows as it now is with what is wrong, but no line
        // of it as the loaded program's, which came from the source before.
        if (text) {
            showSource(*text, false);
        }
        std::vector<assembly_message> messages = outcome.messages;
        if (!outcome.writeError.empty()) {
            messages.push_back({outcome.writeError, 0, 0, {}, {}});
        }
        m_view.showAssemblyMessages(fillIn(session_texts::kAssemblyFailedHeading, {name}),
                                    messages);
        showSourceNotice();
        m_view.showStatus(outcome.writeError.empty()
                              ? fillIn(session_texts::kAssemblyFailed, {name})
                              : fillIn(session_texts::kAssemblyWriteFailed, {outcome.writeError}));
        showStates();
        return;
    }
    // As if the two file commands had been chosen, in this order, with these files.
    m_scriptedAnswers = {files.machine()};
    m_assembledSource = std::move(text);
    openFile(file_kind::machine);
    m_assembledSource.reset();
    switch (m_loaded.inboxOrigin()) {
        case loaded_files::inbox_origin::testCase:
            reloadCaseInbox();
            break;
        case loaded_files::inbox_origin::file:
            m_scriptedAnswers = {m_loaded.inboxPath()};
            openFile(file_kind::inbox);
            break;
        case loaded_files::inbox_origin::none:
            break;
    }
    m_scriptedAnswers.clear();
    if (m_cpu.machineReady() && !m_cpu.started()) {
        // The next Step starts the program over: the counter and the running line show
        // where, not where the last program stood.
        form_variables shown = m_cpu.formVariables();
        shown.m_instructionCounter = 0;
        m_view.show(shown);
        counterShown(shown.m_instructionCounter);
    }
    m_view.showStatus(fillIn(session_texts::kAssembled, {name}));
}
