#include "fuzz_outcome.h"

// libFuzzer measures what its inputs reach by itself.
void noteOutcome(const char*) {}
