#include "driver.h"

int main(int argc, char* argv[]) {
    return quorrel::quorrel_main(argc, argv);
}
