#!/usr/bin/env bash
# Formats every tracked C and C++ file with clang-format; with --check, changes nothing and fails on a difference.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1-}" in
    "") mode=(-i) ;;
    --check) mode=(--dry-run -Werror) ;;
    *)
        echo "usage: $0 [--check]" >&2
        exit 2
        ;;
esac

git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' | xargs -0 -r clang-format "${mode[@]}"
