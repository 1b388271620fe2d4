#pragma once

// brimlow-run from its command line to its exit status: its main, and the WebAssembly
// module that must print the same bytes, both call it.
int brimlowRunMain(int argc, char** argv);
