#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace check {

// Writes text to a temporary file beside path, then renames it into place, so a reader
// never sees half a report and a failed write leaves no file. Every write, the flush and
// the close are checked. Returns why it failed, or nothing.
std::optional<std::string> writeReportFile(const std::string& path, std::string_view text);

}  // namespace check
