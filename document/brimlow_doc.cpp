#include "brimlow_doc.h"

#include <fstream>

#include "file_loading.h"

bool CBrimlowDoc::chooseAndOpen(const char* filter, std::string& path, std::ifstream& file) {
    const auto chosen = m_host.chooseFileToOpen(filter, path);
    if (!chosen) {
        return false;
    }
    // Kept even when it fails, so the next dialog offers it again.
    path = *chosen;
    if (!openForReading(path, file)) {
        m_host.message(kIncorrectPath);
        return false;
    }
    return true;
}

void CBrimlowDoc::OnOpenMachineFile() {
    m_machineLoaded = true;
    std::ifstream file;
    if (!chooseAndOpen(kMachineFileFilter, m_machinePath, file)) {
        return;
    }
    m_mailboxes.clear();
    m_lineCount = 0;
    line_reader lines(file);
    loadMachineLines(linesOf(lines), m_mailboxes, m_lastValue, m_lineCount,
                     [this] { m_host.updateAllViews(); });
}

void CBrimlowDoc::OnOpenInboxFile() {
    m_machineLoaded = false;
    m_inboxBad = false;
    std::ifstream file;
    if (!chooseAndOpen(kInboxFileFilter, m_inboxPath, file)) {
        return;
    }
    m_inbox.clear();
    m_lineCount = 0;
    line_reader lines(file);
    // One illegal line condemns the whole file: it is reported once, and the form
    // throws the inbox away once, however many lines follow.
    loadInboxLines(
        linesOf(lines), m_inbox, m_lastValue, m_lineCount,
        [this](std::int64_t) {
            m_inboxBad = true;
            m_host.message(kIllegalNumber);
        },
        [this] { m_host.updateAllViews(); });
}

void CBrimlowDoc::Serialize(text_archive& ar) {
    if (!ar.IsLoading()) {
        // Nothing to save: the mailboxes and the inbox stay, and no file is touched.
        return;
    }
    m_machineLoaded = true;
    m_mailboxes.clear();
    // Its own value and index: the document's are left as the file commands set them.
    std::int32_t value = 0;
    std::int64_t index = 0;
    loadMachineLines([&ar](std::string& line) { return ar.ReadString(line); }, m_mailboxes, value,
                     index, [this] { m_host.updateAllViews(); });
}
