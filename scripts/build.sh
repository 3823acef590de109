#!/usr/bin/env bash
# build.sh [--sanitize|--tsan]: configures and builds the preset release
# into build/, or, with --sanitize, sanitize into build-asan/
# (AddressSanitizer and UndefinedBehaviorSanitizer), or with --tsan, tsan
# into build-tsan/ (ThreadSanitizer, without the windows, whose Qt is not
# instrumented). The presets are in CMakePresets.json; the packages come
# from scripts/setup.sh.
set -eu
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") preset=release ;;
  --sanitize) preset=sanitize ;;
  --tsan) preset=tsan ;;
  *) echo "usage: build.sh [--sanitize|--tsan]" >&2; exit 2 ;;
esac
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
