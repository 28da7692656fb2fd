#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the sources of the library and the worker, on the compile
# commands of the release build (configured when missing). Arguments narrow it to the files that match them.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
[[ -f $build/compile_commands.json ]] || cmake --preset release >/dev/null
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
filter=${1:-'/(corvan/src|src)/'}
# Debian 12's own clang-tidy (14) cannot parse all of C++20 that GCC takes; 19 can.
runner=$(command -v run-clang-tidy-19 || command -v run-clang-tidy)
tidy=$(command -v clang-tidy-19 || command -v clang-tidy)
# GCC's own warning options mean nothing to clang.
"$runner" -quiet -p "$build" -j "$jobs" -clang-tidy-binary "$tidy" -extra-arg=-Wno-unknown-warning-option "$filter"
