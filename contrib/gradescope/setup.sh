#!/usr/bin/env bash
# Gradescope runs this once, as root, when it builds the autograder's image. The
# autograder's zip holds this file, run_autograder, exercise.cases and the Brimlow
# sources as brimlow/ (choose an Ubuntu 24.04 base image: the build needs CMake 3.25).
set -euo pipefail
/autograder/source/brimlow/contrib/build-brimlow-check /autograder/source/brimlow
