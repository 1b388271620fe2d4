/*
 * Keeps what the last machine file and inbox loads gave: a status for each, which filesLine()
 * joins, and the path or values from which debug_session loads the inbox again after a reassembly.
 */
#include "loaded_files.h"

#include "reassembly.h"
#include "session_texts.h"

bool loaded_files::machineRead(const std::string& path, std::size_t mailboxes) {
    const auto count = static_cast<std::int64_t>(mailboxes);
    m_machineStatus = {fileNameOf(path),
                       count == 0 ? file_status::state::empty : file_status::state::loaded, count};
    // Compared before m_machinePath is overwritten. The stored path starts empty, so the first
    // file read counts as another.
    const bool another = path != m_machinePath;
    m_machinePath = path;
    return another;
}

void loaded_files::inboxRead(const std::string& path, std::size_t values, bool illegal) {
    m_inboxPath = path;
    m_inboxOrigin = inbox_origin::file;
    m_inboxStatus = {fileNameOf(path),
                     illegal ? file_status::state::illegal : file_status::state::loaded,
                     static_cast<std::int64_t>(values)};
}

void loaded_files::caseInboxLoaded(const std::string& caseName, std::vector<std::int32_t> inbox) {
    m_caseInbox = std::move(inbox);
    m_inboxOrigin = inbox_origin::testCase;
    // Counts m_caseInbox, since the parameter has been moved from.
    m_inboxStatus = {fillIn(session_texts::kCaseInbox, {caseName}), file_status::state::loaded,
                     static_cast<std::int64_t>(m_caseInbox.size())};
}

std::string loaded_files::filesLine() const {
    return filesStatus(m_machineStatus, m_inboxStatus);
}
