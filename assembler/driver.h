#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Quorrel's exit statuses.
namespace quorrel_status {
inline constexpr int assembled = 0;
inline constexpr int stage_failed = 1;  // also when a file could not be written, or for -Werror
inline constexpr int bad_usage = 2;
}  // namespace quorrel_status

// What Quorrel is asked to do.
struct quorrel_options {
    // The sources as named, with or without .asm; without one Quorrel asks on the console.
    std::vector<std::string> names;
    bool diagnostics = false;
    // -Werror: a warning fails the run too, and the diagnostics are shown.
    bool warnings_fail = false;
};

// Quorrel from its options to its exit status. read_options fills them in (main from the
// command line, the WebAssembly module from JavaScript's call) or gives the status to
// leave with once it has answered: the help, the version, a usage error.
int run_quorrel(const std::function<std::optional<int>(quorrel_options&)>& read_options);
