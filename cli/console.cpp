#include "console.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace cli {

bool colourWanted(int fd) {
    const char* noColour = std::getenv("NO_COLOR");
    return isatty(fd) == 1 && (noColour == nullptr || *noColour == '\0');
}

void reportOutputFailure(const std::string& name, int error) {
    std::cerr << name << ": cannot write to standard output: " << std::strerror(error) << '\n';
}

}  // namespace cli
