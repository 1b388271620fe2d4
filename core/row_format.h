#pragma once

#include <cstdint>
#include <string>

// How the form's lists show a value; the console runner prints outbox rows the same way.
std::string mailboxRow(std::int32_t index, std::int32_t value);  // "07 : 042"
std::string inboxRow(std::int32_t value);                        // "-7"
std::string outboxRow(std::int32_t value);                       // "-001", "042"
