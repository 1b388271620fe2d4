#include "brimlow_run.h"

int main(int argc, char** argv) {
    return brimlowRunMain(argc, argv);
}
