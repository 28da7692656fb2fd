#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the sources of the library and the worker, on the compile
# commands of the release build (configured when missing). Arguments narrow it to the files that match them.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
[[ -f $build/compile_commands.json ]] || cmake --preset release >/dev/null
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# qpdf's JSON header, which only the writer includes, is more than clang can parse with GCC 12's library.
filter=${1:-'/(corvan/src|src)/(?!engine/pdf_writer\.cpp)'}
# Debian 12's own clang-tidy (14) cannot parse all of C++20 that GCC takes; 19 can.
if ! command -v clang-tidy-19 >/dev/null; then
    echo "clang-tidy 19 is needed: install Debian's clang-tidy-19 package" >&2
    exit 1
fi
runner=run-clang-tidy-19
tidy=clang-tidy-19
# GCC's own warning options mean nothing to clang; GCC 12's std::stable_sort uses what clang 19 calls deprecated.
"$runner" -quiet -p "$build" -j "$jobs" -clang-tidy-binary "$tidy" -extra-arg=-Wno-unknown-warning-option \
    -extra-arg=-Wno-deprecated-declarations "$filter"
