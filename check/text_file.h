#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace check {

enum class read_failure { none, cannotRead, tooLarge };

// The whole of a file that is not a folder, up to maxBytes; nothing, and why, otherwise.
std::optional<std::string> readTextFile(const std::string& path, std::uintmax_t maxBytes,
                                        read_failure& failure);

}  // namespace check
