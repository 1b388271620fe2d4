#include "assembly.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include "checker.h"
#include "code_generator.h"
#include "machine_file.h"
#include "source_reader.h"
#include "tables.h"

namespace quorrel {

namespace {

constexpr std::array<std::string_view, 4> stage_names = {"open_files", "get_data", "error_check",
                                                         "assemble_data"};

// Hands the stages their four streams for one run and takes them back afterwards, so that
// no stream outlives the run in the tables.
class stream_binding {
  public:
    stream_binding(std::FILE* source, std::FILE* machine, std::FILE* debug, std::FILE* error) {
        source_file = source;
        machine_file = machine;
        debug_file = debug;
        error_file = error;
    }
    ~stream_binding() { source_file = machine_file = debug_file = error_file = nullptr; }
    stream_binding(const stream_binding&) = delete;
    stream_binding& operator=(const stream_binding&) = delete;
};

// fopen accepts a directory for reading; it is still no source that can be read.
std::FILE* open_source(const std::string& name) {
    std::error_code ignored;
    if (std::filesystem::is_directory(name, ignored)) {
        return nullptr;
    }
    return std::fopen(name.c_str(), "r");
}

// The four files of one base name: the source, the machine file, the listing and the error
// file, opened and closed in that order.
class file_set {
  public:
    explicit file_set(const std::string& base_name)
        : m_names{base_name + ".asm", base_name + ".zem", base_name + ".dbg", base_name + ".err"} {}
    // Only reached with files open when the run threw.
    ~file_set() {
        for (std::FILE* file : m_files) {
            if (file != nullptr) {
                std::fclose(file);
            }
        }
    }
    file_set(const file_set&) = delete;
    file_set& operator=(const file_set&) = delete;

    // Stops at the first file that cannot be opened; those before it stay open (and the
    // output files among them created, empty). 0 when all four are open, else 1.
    int open_files() {
        if ((m_files[0] = open_source(m_names[0])) == nullptr) {
            return 1;
        }
        for (std::size_t k = 1; k < m_files.size(); ++k) {
            if ((m_files[k] = std::fopen(m_names[k].c_str(), "w")) == nullptr) {
                return 1;
            }
        }
        return 0;
    }

    // Closes the files that are open; why the first output file could not be written in
    // full, or empty.
    std::string close_files() {
        std::string write_error;
        for (std::size_t k = 0; k < m_files.size(); ++k) {
            std::FILE* file = std::exchange(m_files[k], nullptr);
            if (file == nullptr) {
                continue;
            }
            if (k == 0) {
                std::fclose(file);
                continue;
            }
            // A failed write leaves only the stream's error flag, not always a reason.
            errno = 0;
            int reason = 0;
            if (std::fflush(file) != 0 || std::ferror(file) != 0) {
                reason = errno != 0 ? errno : EIO;
            }
            if (std::fclose(file) != 0 && reason == 0) {
                reason = errno != 0 ? errno : EIO;
            }
            if (reason != 0 && write_error.empty()) {
                write_error =
                    "cannot write " + m_names[k] + ": " + std::generic_category().message(reason);
            }
        }
        return write_error;
    }

    std::FILE* source() const { return m_files[0]; }
    std::FILE* machine() const { return m_files[1]; }
    std::FILE* debug() const { return m_files[2]; }
    std::FILE* error() const { return m_files[3]; }

  private:
    std::array<std::string, 4> m_names;
    std::array<std::FILE*, 4> m_files{};
};

// An output stream into memory; its text is complete once it is closed.
class memory_stream {
  public:
    memory_stream() : m_file(open_memstream(&m_buffer, &m_size)) {
        if (m_file == nullptr) {
            throw std::bad_alloc();
        }
    }
    ~memory_stream() {
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
        std::free(m_buffer);
    }
    memory_stream(const memory_stream&) = delete;
    memory_stream& operator=(const memory_stream&) = delete;

    std::FILE* file() const { return m_file; }

    // Closes the stream and hands out what was written; only memory can run out.
    std::string close() {
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (!closed) {
            throw std::bad_alloc();
        }
        return m_size == 0 ? std::string() : std::string(m_buffer, m_size);
    }

  private:
    char* m_buffer = nullptr;
    std::size_t m_size = 0;
    std::FILE* m_file;
};

struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string abort_line(stage failed) {
    return std::string(stage_names[static_cast<std::size_t>(failed)]) +
           " failed, program aborted\n";
}

std::optional<stage> run_stages(std::FILE* source, std::FILE* machine, std::FILE* debug,
                                std::FILE* error) {
    const stream_binding streams(source, machine, debug, error);
    reset_tables();
    if (get_data() != 0) {
        return stage::get_data;
    }
    if (error_check() != 0) {
        return stage::error_check;
    }
    if (assemble_data() != 0) {
        return stage::assemble_data;
    }
    output_files();
    return std::nullopt;
}

file_result assemble_files(const std::string& base_name) {
    file_set files(base_name);
    file_result result;
    if (files.open_files() != 0) {
        result.failed = stage::open_files;
    } else {
        result.failed = run_stages(files.source(), files.machine(), files.debug(), files.error());
    }
    result.write_error = files.close_files();
    return result;
}

memory_result assemble_in_memory(std::string_view source) {
    // A stream opened for reading never writes to its buffer; an empty one still needs one.
    static const char no_bytes = 0;
    char* bytes = const_cast<char*>(source.empty() ? &no_bytes : source.data());
    const std::unique_ptr<std::FILE, file_closer> source_stream(
        fmemopen(bytes, source.size(), "r"));
    if (source_stream == nullptr) {
        throw std::bad_alloc();
    }
    memory_stream machine;
    memory_stream debug;
    memory_stream error;

    memory_result result;
    result.failed = run_stages(source_stream.get(), machine.file(), debug.file(), error.file());
    result.machine_file_text = machine.close();
    result.listing_text = debug.close();
    result.error_file_text = error.close();
    return result;
}

}  // namespace quorrel
