#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "file_loading.h"

class QWidget;
class ui_services;

// After this long a read that has not ended shows how far it has come, with a Cancel.
inline constexpr int kReadMomentMilliseconds = 500;

// "Reading inbox.txt: 1,234 values read so far"
QString readingProgressText(const std::string& path, std::int64_t values);

// Reads a file as loadFile does, on a thread of its own, so that the window can show how a
// long read goes (a stream, /dev/zero, a FIFO whose writer has not come) and let the user
// cancel it: then the result is load_failure::cancelled. The caller changes the document
// with the result, on the window's thread. What the read throws is thrown here.
loaded_file readFileShowingProgress(ui_services& ui, QWidget* owner, const std::string& path,
                                    file_kind kind, std::int32_t lastValue);
