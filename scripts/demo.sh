#!/usr/bin/env bash
# Builds the compiler and shows the stages of a bundled example.
set -eu
cd "$(dirname "$0")/.."
bash scripts/build.sh
echo "--- build/bin/tarvek-dump examples/loop.txt"
build/bin/tarvek-dump examples/loop.txt
