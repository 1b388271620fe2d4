// Any bytes as a source file, assembled as Quorrel does it, through the files on disk with
// old outputs beside the source: the three files that come out must be what an assembly in
// memory gives, a good run's machine file must load as 100 mailboxes in the simulator, a
// failed run's must be empty, and nothing else may be left in the folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "assembly.h"
#include "file_loading.h"
#include "fuzz_outcome.h"
#include "lines_in.h"
#include "tables.h"

namespace fs = std::filesystem;

namespace {

// A folder of this process's own, in memory where the system has one, since every run
// syncs its files.
const fs::path& folder() {
    // Never destroyed, so that it is still there when the folder is removed at exit.
    static const fs::path* const made = [] {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        auto* path = new fs::path(base / ("quorrel-driver-fuzz-" + std::to_string(getpid())));
        fs::remove_all(*path);
        fs::create_directory(*path);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(folder(), ignored);
        });
        return path;
    }();
    return *made;
}

void write_file(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    check(static_cast<bool>(out), "the fuzz folder takes files");
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    check(static_cast<bool>(in), "every output is there");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every line is "%3d %3d *** MNEMONIC\n" with its own mailbox number and a value of 0 to
// 999, and the simulator's loader takes exactly those values.
void check_machine_file(const std::string& text) {
    check(lines_in(text) == quorrel::mailbox_count && text.ends_with('\n'),
          "a machine file has 100 lines");
    std::istringstream lines(text);
    std::vector<std::int32_t> written;
    std::string line;
    for (int k = 0; std::getline(lines, line); ++k) {
        int mailbox = -1;
        int value = -1;
        int end = 0;
        check(std::sscanf(line.c_str(), "%3d %3d *** %n", &mailbox, &value, &end) == 2 && end == 12,
              "a machine-file line has its layout");
        check(mailbox == k, "a line's mailbox is its index");
        check(value >= 0 && value <= 999, "a value has three digits");
        char start[32];
        std::snprintf(start, sizeof start, "%3d %3d *** ", mailbox, value);
        check(line.compare(0, 12, start) == 0, "numbers are padded, not zero-filled");
        written.push_back(value);
    }
    std::istringstream input(text);
    stream_source bytes(input);
    const loaded_file loaded = readValues(bytes, file_kind::machine);
    check(std::vector<std::int32_t>(loaded.values.begin(), loaded.values.end()) == written,
          "the simulator loads the values written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorrel;
    const std::string_view source =
        size == 0 ? std::string_view()
                  : std::string_view(reinterpret_cast<const char*>(data), size);
    const fs::path base = folder() / "prog";
    write_file(base.string() + ".asm", source);
    for (const char* extension : {".zem", ".dbg", ".err"}) {
        write_file(base.string() + extension, "old\n");
    }

    const file_result on_disk = assemble_files(base.string());
    const memory_result in_memory = assemble_in_memory(source);
    check(on_disk.file_error.empty(), "the fuzz folder takes every output");
    check(on_disk.failed == in_memory.failed, "files and memory fail alike");
    const std::string machine = read_file(base.string() + ".zem");
    const std::string listing = read_file(base.string() + ".dbg");
    const std::string errors = read_file(base.string() + ".err");
    check(machine == in_memory.machine_file_text, "files and memory give one machine file");
    check(listing == in_memory.listing_text, "files and memory give one listing");
    check(errors == in_memory.error_file_text, "files and memory give one error file");

    const bool generated = !on_disk.failed || *on_disk.failed == stage::assemble_data;
    check(lines_in(listing) == (generated ? mailbox_count : 0), "the listing is whole or empty");
    if (on_disk.failed) {
        check(machine.empty(), "a failed run leaves an empty machine file");
        check(!errors.empty(), "a failed run says why");
    } else {
        check(errors.empty(), "a good run has no messages");
        check_machine_file(machine);
    }

    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder())) {
        names.insert(entry.path().filename().string());
    }
    check(names == std::set<std::string>{"prog.asm", "prog.zem", "prog.dbg", "prog.err"},
          "no temporary file is left");
    return 0;
}
