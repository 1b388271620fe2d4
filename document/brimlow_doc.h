#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "file_loading.h"
#include "line_parsing.h"
#include "machine.h"
#include "messages.h"
#include "number.h"

// What the document needs of the window around it.
class document_host {
  public:
    virtual ~document_host() = default;

    // An open-file dialog; the filter is "Name (*.ext)|*.ext|...||". Returns the chosen
    // full path, or nothing when the user cancels.
    virtual std::optional<std::string> chooseFileToOpen(const std::string& filter,
                                                        const std::string& initialName) = 0;
    // Modal: returns once the user has closed it.
    virtual void message(std::string_view text) = 0;
    virtual void updateAllViews() = 0;
    // Reads the chosen file, as loadFile does; a window may show how a long read goes and
    // let the user cancel it (load_failure::cancelled).
    virtual loaded_file readFile(const std::string& path, file_kind kind, std::int32_t lastValue) {
        return loadFile(path, kind, lastValue);
    }
};

// The framework's archive as the document sees it: a file being read, or a save.
class text_archive {
  public:
    static text_archive loading(byte_source& input) { return text_archive(&input); }
    static text_archive storing() { return text_archive(nullptr); }

    bool IsLoading() const { return m_input != nullptr; }
    // The file's bytes; only while loading.
    byte_source& input() { return *m_input; }

  private:
    explicit text_archive(byte_source* input) : m_input(input) {}
    byte_source* m_input;
};

// How a file command's open ended: its dialog cancelled, the file not opened, or the file
// read (an inbox file with an illegal number too).
enum class open_result { cancelled, failed, loaded };

// Holds what the user loads: the mailboxes from a machine file and the inbox from an
// inbox file. It executes nothing.
class CBrimlowDoc {
  public:
    explicit CBrimlowDoc(document_host& host) : m_host(host) {}

    void OnOpenMachineFile();
    void OnOpenInboxFile();
    // The last OnOpenMachineFile or OnOpenInboxFile; its path is m_machinePath or
    // m_inboxPath. Before the first, cancelled; a read that the user cancelled failed.
    open_result lastOpen() const { return m_lastOpen; }
    // The framework's Open reads a machine file through here; a save writes nothing.
    // A file that cannot be read to its end changes nothing.
    void Serialize(text_archive& ar);
    // The framework's Open of a file that loadFile has read already: the same as a
    // loading Serialize.
    void openLoadedMachineFile(const loaded_file& loaded);
    // These values become the inbox as an inbox file holding them would load, with one
    // update of the views for all of them.
    void openInboxValues(std::span<const std::int32_t> values);
    bool OnNewDocument() { return true; }

    bool m_machineLoaded = false;
    bool m_inboxBad = false;
    std::int32_t m_lastValue = 0;
    // Wider than the mailbox values: a file may have more lines than 32 bits count.
    std::int64_t m_lineCount = 0;
    number m_number;
    std::string m_inboxPath;
    std::string m_machinePath;
    inbox_queue m_inbox;
    mailbox_array m_mailboxes;

  private:
    // The dialog, then the file: nothing when cancelled or when it cannot be opened.
    std::optional<loaded_file> chooseAndLoad(const char* filter, std::string& path, file_kind kind);
    // Stores the values one by one, as if they were being read, and has the views
    // updated after each.
    template <class Values>
    void storeOneByOne(Values& stored, const loaded_file& loaded);

    document_host& m_host;
    open_result m_lastOpen = open_result::cancelled;
};

// The dialogs' filters, under the names the window knows them by.
using messages::kInboxFileFilter;
using messages::kMachineFileFilter;
