// Any bytes as a machine file and as an inbox file, through the document's two File
// commands and its loader in pieces of any size. However the bytes come, every line must
// give what it gives when held whole, which for lines with numbers of at most nine digits
// is what the C library's sscanf("%d %d") and atoi give; and the document must store
// exactly those values, with one update after each.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brimlow_doc.h"
#include "byte_order_mark.h"
#include "file_loading.h"
#include "fuzz_outcome.h"
#include "line_parsing.h"

namespace {

constexpr std::size_t kBlock = 1 << 16;

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            noteOutcome("last-line-without-end");
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Where C's conversions saturate, wrap or differ, the comparison stops: a number of ten
// digits or more.
bool hasLongNumber(std::string_view line) {
    std::size_t run = 0;
    for (const char c : line) {
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        if (run >= 10) {
            return true;
        }
    }
    return false;
}

void compareWithCLibrary(std::string_view line) {
    if (hasLongNumber(line)) {
        return;
    }
    const std::string text(line);
    int first = 0;
    int second = 0;
    const std::optional<std::int32_t> machine = machineLineValue(line);
    check((std::sscanf(text.c_str(), "%d %d", &first, &second) == 2) == machine.has_value());
    check(!machine || *machine == second);
    check(inboxLineValue(line) == std::atoi(text.c_str()));
    noteOutcome("compared-with-c-library");
}

// The bytes in pieces whose sizes the input itself chooses.
class piecewise_source final : public byte_source {
  public:
    piecewise_source(std::string_view bytes, std::uint8_t pattern)
        : m_bytes(bytes), m_pattern(pattern) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t piece = 1 + (m_pattern + 37 * m_reads++) % 97;
        const std::size_t given = std::min({size, piece, m_bytes.size()});
        std::copy_n(m_bytes.data(), given, buffer);
        m_bytes.remove_prefix(given);
        return given;
    }
    bool failed() const override { return false; }

  private:
    std::string_view m_bytes;
    std::uint8_t m_pattern;
    std::size_t m_reads = 0;
};

// The file the dialog answers with: one in memory, written anew for every input.
class scripted_host final : public document_host {
  public:
    scripted_host() : m_file(::memfd_create("document_load_fuzz", 0)) {
        check(m_file >= 0);
        m_path = "/proc/self/fd/" + std::to_string(m_file);
    }
    void hold(std::string_view bytes) {
        check(::ftruncate(m_file, 0) == 0);
        check(::pwrite(m_file, bytes.data(), bytes.size(), 0) ==
              static_cast<ssize_t>(bytes.size()));
    }
    std::optional<std::string> chooseFileToOpen(const std::string&, const std::string&) override {
        return m_path;
    }
    void message(std::string_view text) override { messages.emplace_back(text); }
    void updateAllViews() override {
        ++updates;
        // The form's part: a bad inbox is thrown away at every update.
        if (document != nullptr && !document->m_machineLoaded && document->m_inboxBad) {
            document->m_inbox.clear();
        }
    }

    CBrimlowDoc* document = nullptr;
    std::vector<std::string> messages;
    std::int64_t updates = 0;

  private:
    int m_file;
    std::string m_path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = size == 0
                                      ? std::string_view()
                                      : std::string_view(reinterpret_cast<const char*>(data), size);
    // A mark at the start is no part of the first line.
    if (byteOrderMarkLength(text) > 0) {
        noteOutcome("file:byte-order-mark");
    }
    const std::vector<std::string_view> lines = linesOf(withoutByteOrderMark(text));

    // What each line gives held whole, and so what a load must give.
    std::deque<std::int32_t> machineValues;
    std::deque<std::int32_t> inboxValues;
    std::optional<std::int64_t> illegalLine;
    std::int32_t lastMachine = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        compareWithCLibrary(line);
        if (line.size() > kBlock) {
            noteOutcome("line:longer-than-a-block");
        }
        if (line.find('\0') != std::string_view::npos) {
            noteOutcome("line:nul");
        }
        if (!line.empty() && line.back() == '\r') {
            noteOutcome("line:crlf");
        }
        if (const auto value = machineLineValue(line)) {
            lastMachine = *value;
            noteOutcome("machine:value");
        } else {
            noteOutcome("machine:line-without-value");
        }
        machineValues.push_back(lastMachine);
        const std::int32_t inbox = inboxLineValue(line);
        if (!illegalLine) {
            if (inbox < -500 || inbox > 499) {
                illegalLine = static_cast<std::int64_t>(i);
            } else {
                inboxValues.push_back(inbox);
            }
        }
    }
    noteOutcome(illegalLine ? "inbox:illegal" : "inbox:legal");

    // The loader, in small pieces.
    const std::uint8_t pattern = size > 0 ? data[0] : 0;
    piecewise_source machineBytes(text, pattern);
    const loaded_file machine = readValues(machineBytes, file_kind::machine);
    check(machine.loaded() && machine.values == machineValues);
    check(machine.lineCount == static_cast<std::int64_t>(lines.size()));
    piecewise_source inboxBytes(text, pattern);
    const loaded_file inbox = readValues(inboxBytes, file_kind::inbox);
    check(inbox.values == inboxValues);
    check(inbox.illegalLine == illegalLine.value_or(-1));
    check(inbox.lineCount == static_cast<std::int64_t>(lines.size()));

    // The document's commands on a file holding the bytes.
    static scripted_host host;
    host.hold(text);
    host.messages.clear();
    host.updates = 0;
    CBrimlowDoc doc(host);
    host.document = &doc;
    doc.OnOpenMachineFile();
    check(std::equal(doc.m_mailboxes.begin(), doc.m_mailboxes.end(), machineValues.begin(),
                     machineValues.end()));
    check(host.updates == static_cast<std::int64_t>(lines.size()) && host.messages.empty());

    host.updates = 0;
    doc.OnOpenInboxFile();
    check(doc.m_inboxBad == illegalLine.has_value());
    check(doc.m_lineCount == static_cast<std::int64_t>(lines.size()));
    if (illegalLine) {
        check(doc.m_inbox.empty());
        check(host.messages == std::vector<std::string>{messages::kIllegalNumber});
        check(host.updates == *illegalLine + 1);
    } else {
        check(doc.m_inbox == inboxValues && host.messages.empty());
        check(host.updates == static_cast<std::int64_t>(lines.size()));
    }
    host.document = nullptr;
    return 0;
}
