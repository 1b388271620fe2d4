#pragma once

#include <cstdio>
#include <string>

// An output file that takes the place of the old one only once it is complete: it is
// written to a temporary file in the same folder and renamed over the old name, so that
// whoever reads the name at any moment finds the old file or the new complete one, also
// when the run is killed. A name that is a symbolic link keeps its link: the file it
// points to is the one replaced. A device or pipe is written in place, since it cannot
// be replaced.
namespace quorrel {

class output_file {
  public:
    // How the temporary file comes about: one without a name, given the old name only
    // when complete (a killed run leaves nothing behind), where the file system allows it;
    // otherwise one with a hidden name next to the old file.
    enum class temporary { unnamed_where_possible, named };

    // name: the file's name as given, for the messages.
    explicit output_file(std::string name, temporary kind = temporary::unnamed_where_possible);
    // Throws away what was not put in place.
    ~output_file();
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;

    // Makes the stream to write to. Empty when it is open, else why not
    // ("cannot write prog.zem: Is a directory").
    std::string open();
    std::FILE* stream() const { return m_stream; }

    // Ends the writing: flushes, closes the stream and makes its bytes durable. Empty when
    // every byte was written, else why not ("cannot write prog.zem: No space left on
    // device").
    std::string finish();
    // Drops what was written, so that an empty file takes the old one's place.
    void make_empty();
    // Puts the finished file in place of the old one. Empty when it is there, else why not.
    std::string commit();

    const std::string& name() const { return m_name; }

  private:
    void discard();
    // "cannot write NAME: REASON" for the error number.
    std::string cannot_write(int error) const;

    std::string m_name;
    temporary m_kind;
    std::string m_target;          // the name with its links followed
    std::string m_temporary_name;  // empty for an unnamed temporary file and in place
    int m_fd = -1;
    bool m_in_place = false;  // a device or pipe, written directly
    bool m_unnamed = false;
    std::FILE* m_stream = nullptr;
};

// Removes the named temporary files of every output_file still being written. Only
// async-signal-safe calls: for a handler of a signal that ends the program.
void remove_temporary_files() noexcept;

// The call that moves a finished temporary file over its old name, rename(2) unless a
// test puts one in its place that fails as a full or failing disk would; nullptr puts
// rename(2) back. Set before any output_file is committed, and only by tests.
using rename_call = int (*)(const char* from, const char* to);
void set_rename_call(rename_call call) noexcept;

}  // namespace quorrel
