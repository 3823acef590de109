#!/usr/bin/env bash
# test.sh [--sanitize|--tsan]: builds and runs every test; with an option,
# the tests of the sanitizer build (see build.sh).
set -eu
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
dir=build
case "${1:-}" in
  --sanitize) dir=build-asan ;;
  --tsan) dir=build-tsan; export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ;;
esac
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
