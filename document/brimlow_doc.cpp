#include "brimlow_doc.h"

std::optional<loaded_file> CBrimlowDoc::chooseAndLoad(const char* filter, std::string& path,
                                                      file_kind kind) {
    const auto chosen = m_host.chooseFileToOpen(filter, path);
    if (!chosen) {
        m_lastOpen = open_result::cancelled;
        return std::nullopt;
    }
    // Kept even when it fails, so the next dialog offers it again.
    path = *chosen;
    loaded_file loaded = m_host.readFile(path, kind, m_lastValue);
    if (loaded.failure == load_failure::cancelled) {
        // As a failed open, without a message.
        m_lastOpen = open_result::failed;
        return std::nullopt;
    }
    if (loaded.failure == load_failure::incorrectPath || loaded.failure == load_failure::tooLarge) {
        m_lastOpen = open_result::failed;
        m_host.message(failureMessage(loaded.failure));
        return std::nullopt;
    }
    m_lastOpen = open_result::loaded;
    return loaded;
}

template <class Values>
void CBrimlowDoc::storeOneByOne(Values& stored, const loaded_file& loaded) {
    stored.clear();
    for (const std::int32_t value : loaded.values) {
        stored.push_back(value);
        m_host.updateAllViews();
    }
}

void CBrimlowDoc::OnOpenMachineFile() {
    m_machineLoaded = true;
    const auto loaded = chooseAndLoad(kMachineFileFilter, m_machinePath, file_kind::machine);
    if (!loaded) {
        return;
    }
    storeOneByOne(m_mailboxes, *loaded);
    m_lineCount = loaded->lineCount;
    m_lastValue = loaded->lastValue;
}

void CBrimlowDoc::OnOpenInboxFile() {
    m_machineLoaded = false;
    m_inboxBad = false;
    const auto loaded = chooseAndLoad(kInboxFileFilter, m_inboxPath, file_kind::inbox);
    if (!loaded) {
        return;
    }
    storeOneByOne(m_inbox, *loaded);
    // One illegal line condemns the whole file: it is reported once, and the form
    // throws the inbox away once, however many lines follow.
    if (loaded->failure == load_failure::illegalNumber) {
        m_inboxBad = true;
        m_host.message(messages::kIllegalNumber);
        m_host.updateAllViews();
    }
    m_lineCount = loaded->lineCount;
    m_lastValue = loaded->lastValue;
}

void CBrimlowDoc::Serialize(text_archive& ar) {
    if (!ar.IsLoading()) {
        // Nothing to save: the mailboxes and the inbox stay, and no file is touched.
        return;
    }
    const loaded_file loaded = readValues(ar.input(), file_kind::machine);
    if (loaded.loaded()) {
        openLoadedMachineFile(loaded);
    }
}

void CBrimlowDoc::openLoadedMachineFile(const loaded_file& loaded) {
    m_machineLoaded = true;
    // The file was read with a value of its own: the document's line count and value are
    // left as the file commands set them.
    storeOneByOne(m_mailboxes, loaded);
}

void CBrimlowDoc::openInboxValues(std::span<const std::int32_t> values) {
    m_machineLoaded = false;
    m_inboxBad = false;
    m_inbox.assign(values.begin(), values.end());
    m_host.updateAllViews();
}
