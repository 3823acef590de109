#!/usr/bin/env bash
# run_program_golden.sh TARVEK SOURCE EXPECTED: compiles SOURCE in a batch
# run and compares the output program with EXPECTED byte for byte. With
# UPDATE_GOLDEN=1 it rewrites EXPECTED.
set -eu
tarvek=$1 src=$2 expected=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$tarvek" "$src" "-O$dir/out.asm" "-E$dir/out.err"
if [ "${UPDATE_GOLDEN:-0}" = 1 ]; then
  cp "$dir/out.asm" "$expected"
  exit 0
fi
cmp "$expected" "$dir/out.asm"
