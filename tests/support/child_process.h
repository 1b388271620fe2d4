#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Runs a program as a child process with its standard streams where a test wants them,
// under a memory cap and a time limit, and reports how it ended.
namespace test_support {

enum class stream_use {
    file,    // the path given
    closed,  // the child starts with the stream closed
    // A pipe whose reading end is closed already (for standard output and error).
    brokenPipe,
    // A pipe that the test reads slowly, so that the child's writes wait (standard
    // output only); what comes through is given back in child_result.
    slowPipe,
    // Standard error only: where standard output goes, as 2>&1 makes it.
    sameAsOutput,
};

struct child_stream {
    stream_use use = stream_use::file;
    std::filesystem::path path;
};

struct child_options {
    // arguments[0] is the program.
    std::vector<std::string> arguments;
    child_stream input{stream_use::file, "/dev/null"};
    // Unset: captured, and given back in child_result.
    std::optional<child_stream> output;
    std::optional<child_stream> error;
    // Added to the environment.
    std::vector<std::string> environment;
    // The most memory the child may take, in MiB: its address space, or under
    // AddressSanitizer (which reserves a vast address space) its resident memory.
    std::optional<std::size_t> memoryCapMiB;
    // Sent once the child has run this long, or once it has written something to a
    // captured standard output when whenOutput is set; then it has the rest of the time
    // limit to end.
    std::optional<double> signalAfterSeconds;
    int signal = 0;
    bool signalWhenOutput = false;
    // After this the child is killed, and the result says so.
    double timeLimitSeconds = 60;
    bool ignoreSigpipe = false;
    // Run as this user (and group), when the test runs as root.
    std::optional<uid_t> user;
    // How much of a slow pipe is read every few milliseconds.
    std::size_t slowPipeBytes = 512;
};

struct child_result {
    // The exit status, or -1 when a signal ended the child.
    int status = -1;
    int endedBySignal = 0;
    bool signalSent = false;
    bool killedAtTimeLimit = false;
    // The child's most resident memory, in KiB.
    long peakKiB = 0;
    std::string out;
    std::string err;
};

child_result runChild(const child_options& options);

// Whether this build runs under AddressSanitizer.
bool underAddressSanitizer();

}  // namespace test_support
