#!/usr/bin/env bash
# build.sh [--sanitize]: configures and builds into build/ (Release) or,
# with --sanitize, into build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ "${1:-}" = "--sanitize" ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEK_SANITIZE=ON -DTARVEK_BENCH=OFF -DTARVEK_EXEC_TESTS=OFF >/dev/null
  cmake --build build-asan
else
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build
fi
