#!/usr/bin/env bash
# test.sh [--sanitize|--tsan]: installs what is missing (setup.sh), builds
# and runs every test; with an option, the tests of the sanitizer build
# (see build.sh).
set -eu
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh "$@"
case "${1:-}" in
  --sanitize) preset=sanitize ;;
  --tsan) preset=tsan ;;
  *) preset=release ;;
esac
ctest --preset "$preset" -j"$(nproc)"
