#!/usr/bin/env bash
# build.sh [--sanitize|--tsan]: configures and builds into build/
# (Release) or, with --sanitize, into build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer, or with --tsan into build-tsan/ with
# ThreadSanitizer (without the windows, whose Qt is not instrumented).
set -eu
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ "${1:-}" = "--sanitize" ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEK_SANITIZE=ON -DTARVEK_BENCH=OFF -DTARVEK_EXEC_TESTS=OFF >/dev/null
  cmake --build build-asan
elif [ "${1:-}" = "--tsan" ]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEK_TSAN=ON -DTARVEK_BENCH=OFF -DTARVEK_EXEC_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >/dev/null
  cmake --build build-tsan
else
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build
fi
