#include "row_format.h"

#include <cstdio>

std::string mailboxRow(std::int32_t index, std::int32_t value) {
    char row[32];
    std::snprintf(row, sizeof row, "%.2d : %.3d", index, value);
    return row;
}

std::string inboxRow(std::int32_t value) {
    char row[16];
    std::snprintf(row, sizeof row, "%d", value);
    return row;
}

std::string outboxRow(std::int32_t value) {
    char row[16];
    std::snprintf(row, sizeof row, "%.3d", value);
    return row;
}
