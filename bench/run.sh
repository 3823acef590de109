#!/usr/bin/env bash
# run.sh [compare.py options]: installs what the comparison needs (tcc,
# Free Pascal for x86-64), builds the Release tree and prints the table of
# bench/compare.py; it is also left in build/bench/results.md.
set -eu
cd "$(dirname "$0")/.."
bash scripts/build.sh
missing=()
command -v tcc >/dev/null || missing+=(tcc)
command -v fpc >/dev/null || missing+=(fp-compiler)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
python3 bench/compare.py "$@"
