#include "source_map.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "source_reader.h"

namespace quorrel {

namespace {

struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

// The reader writes its faults; here nobody reads them.
class discarded_errors {
  public:
    discarded_errors() : m_file(open_memstream(&m_buffer, &m_size)) {
        if (m_file == nullptr) {
            throw std::bad_alloc();
        }
    }
    ~discarded_errors() {
        std::fclose(m_file);
        std::free(m_buffer);
    }
    discarded_errors(const discarded_errors&) = delete;
    discarded_errors& operator=(const discarded_errors&) = delete;

    std::FILE* file() const { return m_file; }

  private:
    char* m_buffer = nullptr;
    std::size_t m_size = 0;
    std::FILE* m_file;
};

}  // namespace

source_map map_source_lines(std::string_view source) {
    const discarded_errors errors;
    const file_handle stream(fmemopen(const_cast<char*>(source.data()), source.size(), "r"));
    if (stream == nullptr) {
        throw std::bad_alloc();
    }
    reset_tables();
    source_file = stream.get();
    error_file = errors.file();
    get_data();
    source_file = nullptr;
    error_file = nullptr;

    // The records take the first mailboxes, the DC rows the ones behind them.
    source_map lines{};
    const long records = std::min<long>(file_data_count, mailbox_count);
    for (long mailbox = 0; mailbox < mailbox_count; ++mailbox) {
        lines[static_cast<std::size_t>(mailbox)] = mailbox < records
                                                       ? file_data_table[mailbox].source_line
                                                       : MB_table[mailbox].source_line;
    }
    reset_tables();
    return lines;
}

}  // namespace quorrel
