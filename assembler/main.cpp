/*
 * Runs Quorrel with options that parse_command_line fills from the arguments.
 */
#include "command_line.h"

int main(int argc, char* argv[]) {
    return run_quorrel(
        [&](quorrel_options& options) { return parse_command_line(argc, argv, options); });
}
