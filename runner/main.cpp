/*
 * Gives brimlowRun the command-line parser to call once signals are caught.
 */
#include "brimlow_run.h"

int main(int argc, char** argv) {
    return brimlowRun([&](run_options& options) { return parseRunOptions(argc, argv, options); });
}
