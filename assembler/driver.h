#pragma once

// Quorrel from its command line to its exit status: its main, and the WebAssembly module
// that must write the same files and console text, both call it.
int quorrel_main(int argc, char* argv[]);
