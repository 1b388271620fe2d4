#include "source_map.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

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

struct reading {
    long records;
    long DC_rows;
};

// What get_data files from `source` on fresh tables, which it leaves filled.
reading read_source(std::string_view source, std::FILE* errors) {
    const file_handle stream(fmemopen(const_cast<char*>(source.data()), source.size(), "r"));
    if (stream == nullptr) {
        throw std::bad_alloc();
    }
    reset_tables();
    source_file = stream.get();
    error_file = errors;
    get_data();
    source_file = nullptr;
    error_file = nullptr;
    return {file_data_count, DC_count};
}

std::vector<std::string_view> split_lines(std::string_view source) {
    std::vector<std::string_view> lines;
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        const std::size_t length = end == std::string_view::npos ? source.size() : end + 1;
        lines.push_back(source.substr(0, length));
        source.remove_prefix(length);
    }
    return lines;
}

// Lines that the reader classifies only by themselves, once it has found the header: a
// line holds a header when a STOP after it is stored, it is the terminator when a STOP
// after it is not, and otherwise it files what it files alone after a header.
class line_probe {
  public:
    explicit line_probe(std::FILE* errors) : m_errors(errors) {}

    bool is_header(std::string_view line) { return read(line, "", "\nSTOP\n.END\n").records == 1; }

    // Nothing when the line ends the statements.
    std::optional<reading> statement(std::string_view line) {
        const reading read_alone = read(line, ".zem\n", "\nSTOP\n");
        if (read_alone.records == 0 && read_alone.DC_rows == 0) {
            return std::nullopt;
        }
        return reading{read_alone.records - 1, read_alone.DC_rows};
    }

  private:
    reading read(std::string_view line, std::string_view before, std::string_view after) {
        m_text.assign(before);
        // Its own line end would only repeat the one that follows.
        m_text.append(line.ends_with('\n') ? line.substr(0, line.size() - 1) : line);
        m_text.append(after);
        return read_source(m_text, m_errors);
    }

    std::FILE* m_errors;
    std::string m_text;
};

}  // namespace

source_map map_source_lines(std::string_view source) {
    source_map lines{};
    const discarded_errors errors;

    // The whole source first: how many records there are, and where its DC rows went.
    const long records = read_source(source, errors.file()).records;
    std::vector<long> DC_mailboxes;
    for (long mailbox = 0; mailbox < mailbox_count; ++mailbox) {
        if (!MB_table[mailbox].MB_name.empty()) {
            DC_mailboxes.push_back(mailbox);
        }
    }

    line_probe probe(errors.file());
    const std::vector<std::string_view> source_lines = split_lines(source);
    long record = 0;
    std::size_t DC_row = 0;
    bool header_found = false;
    for (std::size_t i = 0; i < source_lines.size(); ++i) {
        const long line_number = static_cast<long>(i) + 1;
        if (!header_found) {
            header_found = probe.is_header(source_lines[i]);
            continue;
        }
        const std::optional<reading> filed = probe.statement(source_lines[i]);
        if (!filed) {
            break;
        }
        for (long k = 0; k < filed->records; ++k, ++record) {
            if (record < records && record < mailbox_count) {
                lines[static_cast<std::size_t>(record)] = line_number;
            }
        }
        for (long k = 0; k < filed->DC_rows; ++k, ++DC_row) {
            if (DC_row < DC_mailboxes.size()) {
                lines[static_cast<std::size_t>(DC_mailboxes[DC_row])] = line_number;
            }
        }
    }
    reset_tables();
    return lines;
}

}  // namespace quorrel
