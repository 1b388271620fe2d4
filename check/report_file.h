#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "report_sink.h"

namespace check {

// Writes what `make` sends to its sink to a temporary file beside path, then renames it
// into place, so a reader never sees half a report and a failed write leaves no file.
// Every write, the flush and the close are checked. Returns why it failed, or nothing.
std::optional<std::string> writeReportFile(const std::string& path,
                                           const std::function<void(report_sink&)>& make);

inline std::optional<std::string> writeReportFile(const std::string& path, std::string_view text) {
    return writeReportFile(path, [text](report_sink& sink) { sink.write(text); });
}

}  // namespace check
