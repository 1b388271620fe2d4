// Quorrel as it is, except that moving a finished machine file over its old name fails as
// on a failing disk: the program behind the tests of what such a run says and leaves.
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "output_file.h"

namespace {

int failing_onto_machine_files(const char* from, const char* to) {
    if (std::string_view(to).ends_with(".zem")) {
        errno = EIO;
        return -1;
    }
    return std::rename(from, to);
}

// In place before main runs.
[[maybe_unused]] const bool installed =
    (quorrel::set_rename_call(failing_onto_machine_files), true);

}  // namespace
