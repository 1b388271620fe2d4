#include "checker.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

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

void report_too_large(long n) {
    write_formatted(error_file, "numeric value on line %d is too large to fit in mailbox \n", {n});
}

bool check_value(MB_data& data, long n) {
    if (data.MB_value.empty()) {
        return false;
    }
    value_check check = check_data_value(data.MB_value);
    if (check.too_long) {
        report_too_large(n);
    }
    const char* non_numeric = check.negative ? "non-numeric characters in value -%s on line %d\n"
                                             : "non-numeric characters in value %s on line %d\n";
    for (long k = 0; k < check.non_numeric; ++k) {
        write_formatted(error_file, non_numeric, {check.value, n});
    }
    if (check.too_negative()) {
        report_too_large(n);
    }
    if (check.bad_length) {
        write_formatted(error_file, "error in value assignment in function error_check\n");
    }
    data.MB_value = std::move(check.value);
    return check.failed();
}

}  // namespace

value_check check_data_value(std::string value) {
    value_check check;
    check.negative = !value.empty() && value[0] == '-';
    check.too_long = (!check.negative && value.size() > 3) || (check.negative && value.size() > 4);
    if (check.negative) {
        value.erase(0, 1);
    }
    for (char c : value) {
        if (!is_digit(c)) {
            ++check.non_numeric;
        }
    }
    if (check.negative && check.non_numeric == 0) {
        if (value.empty()) {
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
                check.below_range = true;
            }
        }
    }
    check.bad_length = value.size() > 3;
    check.value = std::move(value);
    return check;
}

namespace {

// How many rows from `first` on carry `name` in `field`; every row is looked at.
template <typename Row, std::size_t count>
int rows_named(const std::array<Row, count>& rows, std::size_t first, std::string Row::*field,
               const std::string& name) {
    int matches = 0;
    for (std::size_t c = first; c < count; ++c) {
        if (rows[c].*field == name) {
            ++matches;
        }
    }
    return matches;
}

}  // namespace

void store_mailbox_numbers() {
    for (int t = 0; t < mailbox_count; ++t) {
        file_data_table[t].mailbox_name = two_digits(t);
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

    // A label is reported once for each occurrence that has a later twin; a data name once
    // for each equal pair; a label once for each data name it equals.
    for (int a = 0; a < mailbox_count; ++a) {
        const std::string& jump_name = file_data_table[a].jump_name;
        if (!jump_name.empty() &&
            rows_named(file_data_table, a + 1, &file_data::jump_name, jump_name) > 0) {
            write_formatted(error_file, "duplicate jump name : %s\n", {jump_name});
            error_flag = 1;
        }
    }
    for (int a = 0; a < mailbox_count; ++a) {
        const std::string& MB_name = MB_table[a].MB_name;
        const int twins =
            MB_name.empty() ? 0 : rows_named(MB_table, a + 1, &MB_data::MB_name, MB_name);
        for (int k = 0; k < twins; ++k) {
            write_formatted(error_file, "duplicate DC name : %s\n", {MB_name});
            error_flag = 1;
        }
    }
    for (int a = 0; a < mailbox_count; ++a) {
        const std::string& jump_name = file_data_table[a].jump_name;
        const int twins =
            jump_name.empty() ? 0 : rows_named(MB_table, 0, &MB_data::MB_name, jump_name);
        for (int k = 0; k < twins; ++k) {
            write_formatted(error_file, "duplicate DC and Jump name : %s\n", {jump_name});
            error_flag = 1;
        }
    }

    return error_flag;
}

}  // namespace quorrel
