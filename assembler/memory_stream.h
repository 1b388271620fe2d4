#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

// Streams over memory, for running the stages on a source held in memory, and the binding
// of a run's streams to the calling thread's tables.
namespace quorrel {

struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

// A stream that reads `text`, which must outlive it. Throws std::bad_alloc when the stream
// cannot be had.
file_handle read_from_memory(std::string_view text);

// An output stream into memory; its text is complete once it is closed. Throws
// std::bad_alloc when the stream cannot be had.
class memory_stream {
  public:
    memory_stream();
    ~memory_stream();
    memory_stream(const memory_stream&) = delete;
    memory_stream& operator=(const memory_stream&) = delete;

    std::FILE* file() const { return m_file; }

    // Closes the stream and hands out what was written; only memory can run out.
    std::string close();

  private:
    char* m_buffer = nullptr;
    std::size_t m_size = 0;
    std::FILE* m_file;
};

// Hands the stages their streams for one run and takes them back afterwards, so that no
// stream outlives the run in the tables.
class stream_binding {
  public:
    stream_binding(std::FILE* source, std::FILE* machine, std::FILE* debug, std::FILE* error,
                   bool with_source_lines = false);
    ~stream_binding();
    stream_binding(const stream_binding&) = delete;
    stream_binding& operator=(const stream_binding&) = delete;
};

}  // namespace quorrel
