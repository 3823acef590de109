#!/usr/bin/env bash
# test.sh [--sanitize]: builds and runs every test.
set -eu
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
dir=build
[ "${1:-}" = "--sanitize" ] && dir=build-asan
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
