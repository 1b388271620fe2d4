#include "checker.h"

#include <string>

#include "tables.h"

namespace quorrel {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Saturates, since only whether it exceeds 500 matters past that.
long spelled_number(const std::string& digits) {
    long m = 0;
    for (char c : digits) {
        m = m * 10 + (c - '0');
        if (m > 1000) {
            return 1001;
        }
    }
    return m;
}

bool check_value(MB_data& data, long n) {
    std::string& value = data.MB_value;
    if (value.empty()) {
        return false;
    }
    bool error_flag = false;
    const bool negative = value[0] == '-';

    bool too_large = (!negative && value.size() > 3) || (negative && value.size() > 4);
    if (too_large) {
        write_formatted(error_file, "numeric value on line %d is too large to fit in mailbox \n",
                        {n});
        error_flag = true;
    }

    if (!negative) {
        for (char c : value) {
            if (!is_digit(c)) {
                write_formatted(error_file, "non-numeric characters in value %s on line %d\n",
                                {value, n});
                error_flag = true;
            }
        }
    } else {
        value.erase(0, 1);
        bool reported = false;
        for (char c : value) {
            if (!is_digit(c)) {
                write_formatted(error_file, "non-numeric characters in value -%s on line %d\n",
                                {value, n});
                reported = true;
            }
        }
        if (reported) {
            error_flag = true;
        } else if (value.empty()) {
            // A bare "-" spells no number; it stays an error through the length test.
            value = "1000";
        } else {
            const long m = spelled_number(value);
            if (m == 0) {
                value = "0";
            } else if (m <= 500) {
                value = std::to_string(1000 - m);
            } else {
                // Below -500: the digits stay unconverted, so a magnitude of four or more
                // digits also fails the length test, as it does for a positive value.
                if (!too_large) {
                    write_formatted(error_file,
                                    "numeric value on line %d is too large to fit in mailbox \n",
                                    {n});
                }
                error_flag = true;
            }
        }
    }

    if (value.size() > 3) {
        write_formatted(error_file, "error in value assignment in function error_check\n");
        error_flag = true;
    }
    return error_flag;
}

}  // namespace

void store_mailbox_numbers() {
    for (int t = 0; t < mailbox_count; ++t) {
        std::string& name = file_data_table[t].mailbox_name;
        name = std::to_string(t);
        if (t < 10) {
            name.insert(0, "0");
        }
    }
}

int error_check() {
    int error_flag = 0;
    store_mailbox_numbers();

    if (DC_count + file_data_count > mailbox_count) {
        write_formatted(error_file, "too many mailboxes to assign in input file\n");
        error_flag = 1;
    }

    for (int j = 0; j < mailbox_count; ++j) {
        if (check_value(MB_table[j], j + 1)) {
            error_flag = 1;
        }
    }

    for (int a = 0; a < mailbox_count; ++a) {
        const std::string& jump_name = file_data_table[a].jump_name;
        if (jump_name.empty()) {
            continue;
        }
        bool match_flag = false;
        for (int c = a + 1; c < mailbox_count; ++c) {
            if (file_data_table[c].jump_name == jump_name) {
                match_flag = true;
            }
        }
        if (match_flag) {
            write_formatted(error_file, "duplicate jump name : %s\n", {jump_name});
            error_flag = 1;
        }
    }

    for (int a = 0; a < mailbox_count; ++a) {
        const std::string& MB_name = MB_table[a].MB_name;
        if (MB_name.empty()) {
            continue;
        }
        for (int c = a + 1; c < mailbox_count; ++c) {
            if (MB_table[c].MB_name == MB_name) {
                write_formatted(error_file, "duplicate DC name : %s\n", {MB_name});
                error_flag = 1;
            }
        }
    }

    for (int a = 0; a < mailbox_count; ++a) {
        const std::string& jump_name = file_data_table[a].jump_name;
        if (jump_name.empty()) {
            continue;
        }
        for (int c = 0; c < mailbox_count; ++c) {
            if (MB_table[c].MB_name == jump_name) {
                write_formatted(error_file, "duplicate DC and Jump name : %s\n",
                                {MB_table[c].MB_name});
                error_flag = 1;
            }
        }
    }

    return error_flag;
}

}  // namespace quorrel
