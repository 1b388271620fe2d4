#pragma once

// What the file commands loaded last: for the files line, and for what a reload reads
// again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "status_texts.h"

class loaded_files {
  public:
    // Where the inbox came from, which a reload reads again after the machine file.
    enum class inbox_origin { none, file, testCase };

    // A machine file was read; path is absolute. True when it is another file than the one
    // read before: the breakpoints belong to a program, and go with it.
    bool machineRead(const std::string& path, std::size_t mailboxes);
    // An inbox file was read, illegal or not; path is absolute.
    void inboxRead(const std::string& path, std::size_t values, bool illegal);
    // A test case's inbox took the place of the inbox file, until one is read again.
    void caseInboxLoaded(const std::string& caseName, std::vector<std::int32_t> inbox);

    // "sum.zem: 100 mailboxes · sum.inbox.txt: 2 values"
    std::string filesLine() const;
    const std::string& machinePath() const { return m_machinePath; }
    inbox_origin inboxOrigin() const { return m_inboxOrigin; }
    const std::string& inboxPath() const { return m_inboxPath; }
    const std::vector<std::int32_t>& caseInbox() const { return m_caseInbox; }

  private:
    file_status m_machineStatus;
    file_status m_inboxStatus;
    std::string m_machinePath;
    std::string m_inboxPath;
    inbox_origin m_inboxOrigin = inbox_origin::none;
    std::vector<std::int32_t> m_caseInbox;
};
