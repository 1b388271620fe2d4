#include "assembly.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "checker.h"
#include "code_generator.h"
#include "diagnostics.h"
#include "machine_file.h"
#include "memory_stream.h"
#include "output_file.h"
#include "source_reader.h"
#include "tables.h"

namespace quorrel {

namespace {

constexpr std::array<std::string_view, 4> stage_names = {"open_files", "get_data", "error_check",
                                                         "assemble_data"};

// fopen accepts a directory for reading; it is still no source that can be read.
std::FILE* open_source(const std::string& name, std::string& why_not) {
    std::error_code ignored;
    std::FILE* file = nullptr;
    if (std::filesystem::is_directory(name, ignored)) {
        errno = EISDIR;
    } else {
        file = std::fopen(name.c_str(), "r");
    }
    if (file == nullptr) {
        why_not =
            formatted(console_message::cannot_open, {name, std::generic_category().message(errno)});
    }
    return file;
}

// The four files of one base name: the source, then the machine file, the listing and the
// error file, each of which takes its old file's place only once it is complete.
class file_set {
  public:
    explicit file_set(const std::string& base_name)
        : m_source_name(base_name + std::string(source_extension)),
          m_outputs{output_file(base_name + ".zem"), output_file(base_name + ".dbg"),
                    output_file(base_name + ".err")} {}
    ~file_set() {
        if (m_source != nullptr) {
            std::fclose(m_source);
        }
    }
    file_set(const file_set&) = delete;
    file_set& operator=(const file_set&) = delete;

    // Stops at the first file that cannot be opened: the outputs before it are put in
    // place empty, the others are not touched. Empty when all four are open, else why not.
    std::string open_files() {
        std::string why_not;
        if ((m_source = open_source(m_source_name, why_not)) == nullptr) {
            return why_not;
        }
        for (std::size_t k = 0; k < m_outputs.size(); ++k) {
            why_not = m_outputs[k].open();
            if (!why_not.empty()) {
                for (std::size_t opened = 0; opened < k; ++opened) {
                    m_outputs[opened].commit();
                }
                return why_not;
            }
        }
        return {};
    }

    // Puts the outputs in place: the machine file last, and empty unless the run succeeded
    // and every file was read and written in full; a file that could not be written in full
    // is left empty. Why the first file could not be read or written, or empty.
    std::string close_files(bool assembled) {
        std::string why_not;
        if (std::ferror(m_source) != 0) {
            why_not = formatted(console_message::cannot_read,
                                {m_source_name, std::generic_category().message(EIO)});
        }
        for (output_file& output : m_outputs) {
            const std::string failed = output.finish();
            if (!failed.empty()) {
                output.make_empty();
                if (why_not.empty()) {
                    why_not = failed;
                }
            }
        }
        for (std::size_t k = m_outputs.size(); k-- > 0;) {
            if (k == 0 && (!assembled || !why_not.empty())) {
                m_outputs[k].make_empty();
            }
            const std::string failed = m_outputs[k].commit();
            if (!failed.empty() && why_not.empty()) {
                why_not = failed;
            }
        }
        return why_not;
    }

    const std::string& source_name() const { return m_source_name; }
    std::FILE* source() const { return m_source; }
    std::FILE* machine() const { return m_outputs[0].stream(); }
    std::FILE* debug() const { return m_outputs[1].stream(); }
    std::FILE* error() const { return m_outputs[2].stream(); }

  private:
    std::string m_source_name;
    std::FILE* m_source = nullptr;
    std::array<output_file, 3> m_outputs;
};

// Keeps the messages of a run as they come.
class message_collector final : public message_listener {
  public:
    void reported(const message& found) override { m_messages.push_back(found); }

    std::vector<message> m_messages;
};

// The stages on the bound streams, each once in their order.
std::optional<stage> run_bound_stages(after_failure then) {
    reset_tables();
    std::optional<stage> failed;
    const std::array<std::pair<stage, int (*)()>, 3> stages = {{
        {stage::get_data, get_data},
        {stage::error_check, error_check},
        {stage::assemble_data, assemble_data},
    }};
    for (const auto& [which, operation] : stages) {
        if (failed) {
            if (then == after_failure::stop) {
                break;
            }
            // Nothing more is written: the error file keeps one stage's messages, and the
            // listing stays as a run that stops here leaves it.
            error_file = nullptr;
            debug_file = nullptr;
        }
        if (operation() != 0 && !failed) {
            failed = which;
        }
    }
    if (!failed) {
        output_files();
    }
    return failed;
}

stage_run run_stages_named(std::FILE* source, std::FILE* machine, std::FILE* debug,
                           std::FILE* error, const assembly_options& options,
                           std::string_view default_name) {
    stage_run run;
    if (options.with_details) {
        message_explainer explainer(options.details_source_name.empty()
                                        ? std::string(default_name)
                                        : options.details_source_name);
        run.failed =
            watch_stages(source, machine, debug, error, explainer, after_failure::stop, options);
        run.messages = explainer.finish(run.failed);
    } else if (options.with_messages) {
        message_collector collector;
        run.failed =
            watch_stages(source, machine, debug, error, collector, after_failure::stop, options);
        run.messages = std::move(collector.m_messages);
    } else {
        const stream_binding streams(source, machine, debug, error,
                                     options.listing_with_source_lines);
        run.failed = run_bound_stages(after_failure::stop);
    }
    return run;
}

}  // namespace

std::string abort_line(stage failed) {
    return std::string(stage_names[static_cast<std::size_t>(failed)]) +
           " failed, program aborted\n";
}

stage_run run_stages(std::FILE* source, std::FILE* machine, std::FILE* debug, std::FILE* error,
                     const assembly_options& options) {
    return run_stages_named(source, machine, debug, error, options, "source.asm");
}

std::optional<stage> watch_stages(std::FILE* source, std::FILE* machine, std::FILE* debug,
                                  std::FILE* error, message_listener& watcher, after_failure then,
                                  const assembly_options& options) {
    const stream_binding streams(source, machine, debug, error, options.listing_with_source_lines);
    const listener_binding listening(&watcher);
    return run_bound_stages(then);
}

file_result assemble_files(const std::string& base_name, const assembly_options& options) {
    file_set files(base_name);
    file_result result;
    result.file_error = files.open_files();
    if (!result.file_error.empty()) {
        result.failed = stage::open_files;
        return result;
    }
    stage_run run =
        run_stages_named(files.source(), files.machine(), files.debug(), files.error(), options,
                         std::filesystem::path(files.source_name()).filename().string());
    result.failed = run.failed;
    result.messages = std::move(run.messages);
    result.file_error = files.close_files(!result.failed);
    return result;
}

memory_result assemble_in_memory(std::string_view source, const assembly_options& options) {
    const file_handle source_stream = read_from_memory(source);
    memory_stream machine;
    memory_stream debug;
    memory_stream error;

    memory_result result;
    stage_run run =
        run_stages(source_stream.get(), machine.file(), debug.file(), error.file(), options);
    result.failed = run.failed;
    result.messages = std::move(run.messages);
    result.machine_file_text = machine.close();
    result.listing_text = debug.close();
    result.error_file_text = error.close();
    return result;
}

}  // namespace quorrel
