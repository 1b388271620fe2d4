/*
 * Opens C streams over memory and puts a run's streams where the stages find them. Input goes
 * through fmemopen without a copy, output through open_memstream into a buffer that memory_stream
 * owns. An output's text is taken with close(), after which file() is null.
 */
#include "memory_stream.h"

#include <new>

#include "tables.h"

namespace quorrel {

file_handle read_from_memory(std::string_view text) {
    // A stream opened for reading never writes to its buffer; an empty one still needs one.
    static const char no_bytes = 0;
    char* bytes = const_cast<char*>(text.empty() ? &no_bytes : text.data());
    file_handle stream(fmemopen(bytes, text.size(), "r"));
    if (stream == nullptr) {
        throw std::bad_alloc();
    }
    return stream;
}

memory_stream::memory_stream() : m_file(open_memstream(&m_buffer, &m_size)) {
    if (m_file == nullptr) {
        throw std::bad_alloc();
    }
}

memory_stream::~memory_stream() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
    // Freed only after fclose, which may still flush into the buffer and move it.
    std::free(m_buffer);
}

std::string memory_stream::close() {
    const bool closed = std::fclose(m_file) == 0;
    // Cleared before the throw, so that the destructor does not close the stream a second time.
    m_file = nullptr;
    if (!closed) {
        throw std::bad_alloc();
    }
    return m_size == 0 ? std::string() : std::string(m_buffer, m_size);
}

stream_binding::stream_binding(std::FILE* source, std::FILE* machine, std::FILE* debug,
                               std::FILE* error, bool with_source_lines) {
    source_file = source;
    machine_file = machine;
    debug_file = debug;
    error_file = error;
    listing_with_source_lines = with_source_lines;
}

stream_binding::~stream_binding() {
    // Resets to null, not to earlier values, so a binding inside another would end both.
    source_file = machine_file = debug_file = error_file = nullptr;
    listing_with_source_lines = false;
}

}  // namespace quorrel
