#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the sources of the library and the worker, on the compile
# commands of the release build (configured when missing). Arguments narrow it to the files that match them.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
[[ -f $build/compile_commands.json ]] || cmake --preset release >/dev/null
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
filter=${1:-'/(corvan/src|src)/'}
# GCC's own warning options mean nothing to clang.
run-clang-tidy -quiet -p "$build" -j "$jobs" -extra-arg=-Wno-unknown-warning-option "$filter"
