/*
 * Decides whether a descriptor's output gets colour, and puts a failed write to standard output
 * into words on standard error.
 */
#include "console.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cli {

bool colourWanted(int fd) {
    const char* noColour = std::getenv("NO_COLOR");
    return isatty(fd) == 1 && (noColour == nullptr || *noColour == '\0');
}

void reportOutputFailure(const std::string& name, int error) {
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", name.c_str(),
                 std::strerror(error));
}

}  // namespace cli
